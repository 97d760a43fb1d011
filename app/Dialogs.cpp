#include "app/Dialogs.h"

#include "app/CalendarDialog.h"
#include "app/BoxText.h"
#include "app/HistoryDialog.h"
#include "app/WindowTexts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <limits>
#include <memory>

namespace {

// sized: the dialog has set its own size (the history fits its columns to
// the screen), which adjustSize() would throw away for its size hint.
void centreOnScreen(QWidget& dialog, bool sized)
{
    if (!sized)
        dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        dialog.move(area.x() + (area.width() - dialog.width()) / 2, area.y() + (area.height() - dialog.height()) / 2);
    }
}

// Centred now, and again once shown: a box lays its text out, wrapped, as it
// shows, and takes the size it then needs.
void centreOnceShown(QWidget& dialog, bool sized = false)
{
    centreOnScreen(dialog, sized);
    QTimer::singleShot(0, &dialog, [&dialog, sized] { centreOnScreen(dialog, sized); });
}

// Runs a message box modally; true when "OK" closed it.
bool run(QMessageBox* built)
{
    std::unique_ptr<QMessageBox> box(built);
    centreOnceShown(*box);
    box->exec();
    return box->clickedButton() && box->clickedButton()->text() == WindowTexts::ok();
}

}  // namespace

QMessageBox* buildMessageBox(MessageKind kind, const QString& text, const QString& title)
{
    QMessageBox::Icon icon = QMessageBox::Critical;
    QString caption = WindowTexts::errorTitle();
    if (kind == MessageKind::Confirmation) {
        icon = QMessageBox::Question;
        caption = WindowTexts::confirmationTitle();
    } else if (kind == MessageKind::Information) {
        icon = QMessageBox::Information;
        caption = WindowTexts::informationTitle();
    } else if (kind == MessageKind::Warning) {
        icon = QMessageBox::Warning;
        caption = WindowTexts::warningTitle();
    }
    auto* box = new QMessageBox(icon, title.isEmpty() ? caption : title, QString(), QMessageBox::NoButton);
    box->setTextFormat(Qt::RichText);
    box->setText(boxText(text));
    // Buttons of one role keep the order they were added in, whatever order the
    // platform's theme gives accept and reject buttons: "OK" stays on the left.
    QPushButton* ok = box->addButton(WindowTexts::ok(), QMessageBox::ActionRole);
    if (kind == MessageKind::Confirmation)
        box->setEscapeButton(box->addButton(WindowTexts::cancel(), QMessageBox::ActionRole));
    else
        box->setEscapeButton(ok);
    box->setDefaultButton(ok);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

// Each line of an informative text says one thing: keep it on one line, as
// far as the smallest screen the tool is used on (1024 × 768) allows; beyond
// that it wraps, never clipped.
static void setDetails(QMessageBox* box, const QString& details)
{
    constexpr int kWidestLine = 720;
    box->setInformativeText(boxText(details));
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        int widest = 0;
        for (const QString& line : details.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        label->setWordWrap(true);
        label->setMinimumWidth(std::min(kWidestLine, widest + label->fontMetrics().averageCharWidth()));
    }
}

QMessageBox* buildQuestionBox(const Question& question)
{
    QMessageBox* box = buildMessageBox(MessageKind::Confirmation, question.text);
    setDetails(box, question.details);
    if (question.warning)
        box->setIcon(QMessageBox::Warning);
    if (question.cancelByDefault)
        box->setDefaultButton(qobject_cast<QPushButton*>(box->escapeButton()));
    box->setDetailedText(question.more);
    return box;
}

void closeOpenDialogs(QWidget* window)
{
    for (int i = 0; i < 8; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == window)
            break;
        modal->close();
    }
}

QtDialogs::~QtDialogs()
{
    delete progress_;
}

void QtDialogs::error(const QString& text, const QString& details)
{
    QMessageBox* box = buildMessageBox(MessageKind::Error, text);
    box->setDetailedText(details);
    run(box);
}

bool QtDialogs::confirm(const Question& question)
{
    return run(buildQuestionBox(question));
}

CopyAnswer QtDialogs::askCopy(const Question& question)
{
    std::unique_ptr<QMessageBox> box(buildCopyQuestionBox(question));
    centreOnceShown(*box);
    box->exec();
    CopyAnswer answer;
    if (QAbstractButton* clicked = box->clickedButton()) {
        if (clicked->objectName() == QStringLiteral("copyAll"))
            answer.choice = CopyAnswer::Choice::CopyAll;
        else if (clicked->objectName() == QStringLiteral("copyMissing"))
            answer.choice = CopyAnswer::Choice::CopyMissing;
        else if (clicked->objectName() == QStringLiteral("replace"))
            answer.choice = CopyAnswer::Choice::Replace;
    }
    answer.skipHolidays = box->checkBox() && box->checkBox()->isChecked();
    return answer;
}

void QtDialogs::information(const QString& text, const QString& details)
{
    QMessageBox* box = buildMessageBox(MessageKind::Information, text);
    setDetails(box, details);
    run(box);
}

void QtDialogs::warning(const QString& text)
{
    QMessageBox* box = buildMessageBox(MessageKind::Warning, text);
    run(box);
}

void QtDialogs::applicationError(const QString& title, const QString& text, const QString& details)
{
    QMessageBox* box = buildMessageBox(MessageKind::Error, text, title);
    box->setDetailedText(details);
    run(box);
}

std::optional<QDate> QtDialogs::pickDate(QWidget* field, const QDate& current)
{
    CalendarDialog dialog(current, field);
    dialog.placeBelow(field);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.selectedDate();
    return std::nullopt;
}

void QtDialogs::showProgress(QWidget* over, const QString& text, std::function<void()> onStop)
{
    hideProgress();
    // Over the window but not modal: a modal box would keep the window manager's
    // close request from the window, which asks whether to stop and close.
    progress_ = new QProgressDialog(withFrenchSpacing(text), WindowTexts::stop(), 0, 0, over);
    // The window's own title: it tells of the window's work, and is no
    // message of a kind.
    progress_->setWindowTitle(WindowTexts::windowTitle());
    progress_->setWindowModality(Qt::NonModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // The box stays after "Arrêter" and says the work is stopping.
    // (made by the dialog itself with the string-based form, so undone in it)
    QObject::disconnect(progress_, SIGNAL(canceled()), progress_, SLOT(cancel()));
    QObject::connect(progress_, &QProgressDialog::canceled, progress_, [onStop = std::move(onStop)] { onStop(); });
    // Read as French ("31 %") and named for a screen reader.
    if (auto* bar = progress_->findChild<QProgressBar*>()) {
        bar->setFormat(QStringLiteral("%p\u00A0%"));
        bar->setAccessibleName(WindowTexts::progressName());
    }
    centreOnScreen(*progress_, false);
    progress_->show();
}

void QtDialogs::setProgressText(const QString& text)
{
    if (progress_)
        progress_->setLabelText(withFrenchSpacing(text));
}

void QtDialogs::setProgress(const QString& text, std::int64_t done, std::int64_t toDo)
{
    if (!progress_)
        return;
    progress_->setLabelText(withFrenchSpacing(text));
    // A bar counts in int: large counts are shown in thousandths.
    const bool scaled = toDo > std::numeric_limits<int>::max();
    const auto value = [&](std::int64_t count) {
        return static_cast<int>(scaled ? count * 1000 / std::max<std::int64_t>(1, toDo) : count);
    };
    progress_->setRange(0, value(toDo));
    progress_->setValue(value(std::min(done, toDo)));
}

std::optional<int> QtDialogs::showHistory(const HistoryTable& table, HistoryStates* states)
{
    HistoryDialog dialog(table, states);
    centreOnceShown(dialog, true);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.chosenRow();
    return std::nullopt;
}

void QtDialogs::showStopping(const QString& text)
{
    if (!progress_)
        return;
    progress_->setLabelText(withFrenchSpacing(text));
    // Stopping: how long it takes is the server's.
    progress_->setRange(0, 0);
    if (auto* stop = progress_->findChild<QPushButton*>())
        stop->setEnabled(false);
}

void QtDialogs::hideProgress()
{
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
}
