#include "MainWindow.h"

#include "ApplicationErrorBox.h"
#include "ConnectionSettings.h"
#include "CountEdit.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "PeriodRules.h"
#include "PlanningSession.h"
#include "ScreenPlacement.h"
#include "SessionWorker.h"
#include "Today.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int kProgressDelayMs = 500;

}  // namespace

MainWindow::MainWindow(const QString& programDir, QWidget* parent)
    : QWidget(parent), programDir_(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir),
      worker_(new SessionWorker(this))
{
    setUpWindow();
    createSourceArea();
    createDestinationArea();
    createButtons();
    setUpAccessibility();
    setUpTabOrder();
    showLocalCentre(QString());  // its design text is never seen

    progressDelay_.setSingleShot(true);
    progressDelay_.setInterval(kProgressDelayMs);
    connect(&progressDelay_, &QTimer::timeout, this, [this] {
        if (!working())
            return;
        progressShown_ = true;
        dialogs().showProgress(progressText_, [this] { worker_->stop(); });
    });
    connectSignals();
}

MainWindow::~MainWindow()
{
    if (progressShown_)
        dialogs().hideProgress();
}

bool MainWindow::working() const
{
    return worker_->busy();
}

const PlanningSession& MainWindow::session() const
{
    return worker_->session();
}

void MainWindow::setVisible(bool visible)
{
    if (visible && !startedUp_) {
        startedUp_ = true;
        runGuarded([this] { startUp(); });
        startUpFinished_ = true;
        if (quitRequested_ && !closedAtStartUp_) {
            // Asked to end while starting: the window is never shown.
            closedAtStartUp_ = true;
            runGuarded([this] { shutDown(); });
            QCoreApplication::quit();
        }
        if (closedAtStartUp_)
            return;
        centreOnScreen();
    }
    QWidget::setVisible(visible);
}

void MainWindow::centreOnScreen()
{
    // The frame's size is the inner size plus the margins the platform gives
    // the native window, which only exists once created.
    create();
    moveToCentre(windowHandle() ? windowHandle()->frameMargins() : QMargins());
    frameChecked_ = false;
}

void MainWindow::moveToCentre(const QMargins& frameMargins)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    assumedFrameMargins_ = frameMargins;
    move(centredFramePosition(screen->geometry(), screen->virtualGeometry(), size().grownBy(frameMargins)));
}

bool MainWindow::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!frameChecked_ && isVisible() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate) && windowHandle()) {
        // A window manager frames the window only once it is mapped: centre
        // again, once, when the real frame differs from the one assumed.
        const QMargins real = windowHandle()->frameMargins();
        if (real != assumedFrameMargins_) {
            frameChecked_ = true;
            moveToCentre(real);
        } else if (type == QEvent::WindowActivate) {
            frameChecked_ = true;
        }
    }
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (working()) {
        // The work stops first; the window closes once it has.
        event->ignore();
        if (closeWhenIdle_)
            return;
        if (!quitRequested_ && !dialogs().confirm(QStringLiteral("Une copie est en cours. L'arrêter et fermer ?")))
            return;
        closeWhenIdle_ = true;
        worker_->stop();
        return;
    }
    runGuarded([this] { shutDown(); });
    event->accept();
}

void MainWindow::quitAsRequested()
{
    quitRequested_ = true;
    if (!startUpFinished_)
        return;  // start-up ends first, then the window is not shown
    // Open dialogs close as with Escape; the handlers behind them go on.
    for (int i = 0; i < 8; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == this)
            break;
        modal->close();
    }
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::startUp()
{
    if (connectToDatabase()) {
        const Outcome<Preparation> found =
            worker_->runAndWait<Preparation>([](PlanningSession& session) { return session.prepare(); });
        applyPreparation(found.get(), CentreChoice::SelectLocal);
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
    const std::string programDir = programDir_.toStdString();
    const ConnectionSettings server = readServerSettings(programDir);
    const Outcome<bool> connected = worker_->runAndWait<bool>([server, programDir](PlanningSession& session) {
        ConnectionSettings settings = server;
        settings.password = readPassword(programDir);
        session.open(settings);
        return session.connected();
    });
    try {
        return connected.get();
    } catch (const std::exception& error) {
        // The server tried is named, so that a configuration that could not be
        // read shows as what it led to.
        dialogs().error(QStringLiteral("Impossible de se connecter\n\r") + QString::fromUtf8(error.what()) +
                        QStringLiteral("\nServeur : ") + QString::fromStdString(server.connectionString()));
        return false;
    }
}

void MainWindow::applyPreparation(const Preparation& found, CentreChoice choice)
{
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
    if (choice == CentreChoice::SelectLocal) {
        centreCombo_->setCurrentIndex(0);
        centreCombo_->setEditText(centreCombo_->itemText(0));
    }
    prepared_ = true;
    copyButton_->setEnabled(true);
}

void MainWindow::shutDown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    worker_->runAndWait<bool>([](PlanningSession& session) { return session.close(); });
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
