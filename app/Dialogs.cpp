#include "Dialogs.h"

#include "CalendarDialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <memory>

namespace {

Dialogs* installed = nullptr;

void centreOnScreen(QWidget& dialog)
{
    dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        dialog.move(area.x() + (area.width() - dialog.width()) / 2, area.y() + (area.height() - dialog.height()) / 2);
    }
}

// Runs a message box modally; true when OK closed it.
bool run(MessageKind kind, const QString& text, const QString& title = QString())
{
    std::unique_ptr<QMessageBox> box(buildMessageBox(kind, text, title));
    centreOnScreen(*box);
    box->exec();
    return box->clickedButton() == box->defaultButton();
}

}  // namespace

QMessageBox* buildMessageBox(MessageKind kind, const QString& text, const QString& title)
{
    QMessageBox::Icon icon = QMessageBox::Critical;
    QString caption = QStringLiteral("Erreur");
    if (kind == MessageKind::Confirmation) {
        icon = QMessageBox::Question;
        caption = QStringLiteral("Confirmation");
    } else if (kind == MessageKind::Information) {
        icon = QMessageBox::Information;
        caption = QStringLiteral("Information");
    }
    auto* box = new QMessageBox(icon, title.isEmpty() ? caption : title, text, QMessageBox::NoButton);
    // Buttons of one role keep the order they were added in, whatever order the
    // platform's theme gives accept and reject buttons: "OK" stays on the left.
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::ActionRole);
    if (kind == MessageKind::Confirmation)
        box->setEscapeButton(box->addButton(QStringLiteral("Annuler"), QMessageBox::ActionRole));
    else
        box->setEscapeButton(ok);
    box->setDefaultButton(ok);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void QtDialogs::error(const QString& text)
{
    run(MessageKind::Error, text);
}

bool QtDialogs::confirm(const QString& text)
{
    return run(MessageKind::Confirmation, text);
}

void QtDialogs::information(const QString& text)
{
    run(MessageKind::Information, text);
}

void QtDialogs::applicationError(const QString& title, const QString& text)
{
    run(MessageKind::Error, text, title);
}

std::optional<QDate> QtDialogs::pickDate(QWidget* field, const QDate& current)
{
    CalendarDialog dialog(current, field);
    dialog.placeBelow(field);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.selectedDate();
    return std::nullopt;
}

Dialogs& dialogs()
{
    static QtDialogs real;
    return installed ? *installed : real;
}

void setDialogs(Dialogs* replacement)
{
    installed = replacement;
}
