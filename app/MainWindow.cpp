#include "MainWindow.h"

#include "ApplicationErrorBox.h"
#include "CountEdit.h"
#include "DateEdit.h"
#include "CopyRun.h"
#include "Dialogs.h"
#include "PeriodRules.h"
#include "PlanningSession.h"
#include "ScreenPlacement.h"
#include "Today.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>

namespace {

db::CalendarDate toCalendarDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

}  // namespace

MainWindow::MainWindow(const QString& programDir, QWidget* parent)
    : QWidget(parent), programDir_(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir),
      session_(std::make_unique<PlanningSession>())
{
    setUpWindow();
    createSourceArea();
    createDestinationArea();
    createCopyButton();
    setUpAccessibility();
    setUpTabOrder();
    showLocalCentre(QString());  // its design text is never seen
    connectSignals();
}

MainWindow::~MainWindow() = default;

void MainWindow::setVisible(bool visible)
{
    if (visible && !startedUp_) {
        startedUp_ = true;
        runGuarded([this] { startUp(); });
        if (closedAtStartUp_)
            return;
        centreOnScreen();
    }
    QWidget::setVisible(visible);
}

void MainWindow::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame's size is the inner size plus the margins the platform gives
    // the native window, which only exists once created.
    create();
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    assumedFrameMargins_ = margins;
    frameChecked_ = false;
    const QSize frame = size().grownBy(margins);
    move(centredFramePosition(screen->geometry(), screen->virtualGeometry(), frame));
}

bool MainWindow::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!frameChecked_ && isVisible() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate) && windowHandle()) {
        // A window manager frames the window only once it is mapped: centre
        // again, once, when the real frame differs from the one assumed.
        if (windowHandle()->frameMargins() != assumedFrameMargins_) {
            frameChecked_ = true;
            centreOnScreen();
            frameChecked_ = true;
        } else if (type == QEvent::WindowActivate) {
            frameChecked_ = true;
        }
    }
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    runGuarded([this] { shutDown(); });
    event->accept();
}

void MainWindow::startUp()
{
    if (connectToDatabase()) {
        prepareDatabase();
        return;
    }
    // No connection: the window closes before it was ever shown, and the
    // program ends.
    closedAtStartUp_ = true;
    shutDown();
    QCoreApplication::quit();
}

bool MainWindow::connectToDatabase()
{
    try {
        session_->open(readConnectionSettings(programDir_.toStdString()));
    } catch (const std::exception& error) {
        dialogs().error(QStringLiteral("Impossible de se connecter\n\r") + QString::fromUtf8(error.what()));
        return false;
    }
    return session_->connected();
}

void MainWindow::prepareDatabase()
{
    const Preparation found = session_->prepare();
    if (found.localCentreFound) {
        const QString localCentre = QString::fromStdString(found.localCentre);
        showLocalCentre(localCentre);
        // The items change; the text shown stays until an item is selected.
        const QString shown = centreCombo_->currentText();
        centreCombo_->clear();
        centreCombo_->addItem(localCentre);
        for (const std::string& centre : found.sourceCentres)
            centreCombo_->addItem(QString::fromStdString(centre));
        centreCombo_->setEditText(shown);
    }
    if (!found.succeeded()) {
        dialogs().error(QStringLiteral("Erreur : ") + QString::fromStdString(found.error));
        return;
    }
    centreCombo_->setCurrentIndex(0);
    centreCombo_->setEditText(centreCombo_->itemText(0));
    copyButton_->setEnabled(true);
}

void MainWindow::shutDown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    session_->close();
}

duplication::CopyRequest MainWindow::copyRequest() const
{
    duplication::CopyRequest request;
    request.centre = centreCombo_->currentText().toStdString();
    request.sourceStart = toCalendarDate(sourceStartEdit_->date());
    request.weeks = weekCountEdit_->value();
    request.destinationStart = toCalendarDate(destinationStartEdit_->date());
    request.copies = copyCountEdit_->value();
    return request;
}

void MainWindow::onCopyClicked()
{
    if (!dialogs().confirm(QStringLiteral("Copier le planning ?")))
        return;
    copyButton_->setEnabled(false);
    // "GO" comes back in every case, before any error is shown.
    const auto enableAgain = qScopeGuard([this] { copyButton_->setEnabled(true); });
    session_->copy(copyRequest(), localCentreLabel_->text().toStdString());
    dialogs().information(QStringLiteral("Copie terminée"));
}

void MainWindow::onSourceChanged()
{
    sourceEndEdit_->setDate(PeriodRules::periodEnd(sourceStartEdit_->date(), weekCountEdit_->value()));
    // The destination walks a day at a time from today to the proposal, both
    // dates read from the fields at every test; each step runs the destination
    // rule, so its end and label follow the last one.
    destinationStartEdit_->setDate(today());
    while (!PeriodRules::isProposable(destinationStartEdit_->date(), sourceStartEdit_->date(), today()))
        destinationStartEdit_->setDate(destinationStartEdit_->date().addDays(1));
}

void MainWindow::onDestinationChanged()
{
    const bool sameWeekday = PeriodRules::sameWeekday(sourceStartEdit_->date(), destinationStartEdit_->date());
    QPalette palette = destinationStartLabel_->palette();
    palette.setColor(QPalette::WindowText, sameWeekday ? QColor(0, 0, 0) : QColor(255, 0, 0));
    destinationStartLabel_->setPalette(palette);
    destinationEndEdit_->setDate(PeriodRules::periodEnd(destinationStartEdit_->date(), copyCountEdit_->value()));
}
