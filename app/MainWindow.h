#pragma once

#include <QFont>
#include <QMargins>
#include <QTimer>
#include <QWidget>
#include <exception>

class CountEdit;
class DateEdit;
class PlanningSession;
class SessionWorker;
class QComboBox;
class QLabel;
class QPushButton;
struct Preparation;
struct WorkTexts;

namespace duplication {
struct CopyRequest;
}

// The tool's one window. The "Source" area picks a centre and a period of
// whole weeks, the "Destination" area where its first copy starts and how many
// copies follow; "GO" copies after saying what the copy will do, and
// "Annuler la copie" takes the last copy back. The database work runs on a
// SessionWorker's thread, so the window never freezes: start-up waits for it
// before the window appears, a copy or an undo shows a box with "Arrêter" when
// it lasts. Controls keep their historical object names (eSrcDebut, btnCopy,
// …) for automation and accessibility tools.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // programDir: where the configuration and password files lie; by default
    // the folder of the running program.
    explicit MainWindow(const QString& programDir = QString(), QWidget* parent = nullptr);
    ~MainWindow() override;

    // The first show runs the start-up before the window appears.
    void setVisible(bool visible) override;

    // True once the start-up found no connection and closed the window.
    bool closedAtStartUp() const { return closedAtStartUp_; }
    // True while a copy or an undo runs.
    bool working() const;
    // Layout scale: 1 at 96 dots per inch.
    double layoutScale() const { return scale_; }
    // For reading the session's state while no work runs.
    const PlanningSession& session() const;

    // Tests stand in for a screen of another resolution; 0 restores the screen's.
    static void setScreenDpiForTesting(double dpi);

public slots:
    // Ends the program as the close box does, without asking anything: a
    // running copy is stopped, open dialogs are closed (a question answers
    // "Annuler"). Termination signals come here.
    void quitAsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private slots:
    void onSourceChanged();
    void onDestinationChanged();
    void onCopyClicked();
    void onUndoClicked();

private:
    // Layout, in MainWindowLayout.cpp.
    void setUpWindow();
    void createSourceArea();
    void createDestinationArea();
    void createButtons();
    void setUpAccessibility();
    void setUpTabOrder();
    void connectSignals();
    QLabel* createLabel(const char* objectName, const QString& text, const QRect& designGeometry);
    DateEdit* createDateEdit(const char* objectName, const QPoint& designPosition);
    CountEdit* createCountEdit(const char* objectName, const QPoint& designPosition);
    void place(QWidget* widget, const QRect& designGeometry);
    int scaled(int designPixels) const;
    void showLocalCentre(const QString& centre);
    void centreOnScreen();
    void moveToCentre(const QMargins& frameMargins);

    // Start-up and stop, in MainWindow.cpp.
    void startUp();
    bool connectToDatabase();
    // At start-up the local centre gets selected; after a reconnection the
    // centre the user chose stays.
    enum class CentreChoice { SelectLocal, Keep };
    void applyPreparation(const Preparation& found, CentreChoice choice);
    void shutDown();

    // Copy and undo, in MainWindowCopy.cpp.
    duplication::CopyRequest copyRequest() const;
    void beginWork(const QString& progressText);
    void endWork();
    void settle();
    void finishCopy();
    void abandonCopy();
    void showFailure(std::exception_ptr error, const WorkTexts& texts);

    QString programDir_;
    SessionWorker* worker_ = nullptr;
    double scale_ = 1.0;
    QFont titleFont_;

    QLabel* sourceTitleLabel_ = nullptr;
    QLabel* localCentreLabel_ = nullptr;
    QLabel* centreLabel_ = nullptr;
    QComboBox* centreCombo_ = nullptr;
    QLabel* sourceStartLabel_ = nullptr;
    DateEdit* sourceStartEdit_ = nullptr;
    QLabel* weekCountLabel_ = nullptr;
    CountEdit* weekCountEdit_ = nullptr;
    QLabel* sourceEndLabel_ = nullptr;
    DateEdit* sourceEndEdit_ = nullptr;

    QLabel* destinationTitleLabel_ = nullptr;
    QLabel* destinationStartLabel_ = nullptr;
    DateEdit* destinationStartEdit_ = nullptr;
    QLabel* copyCountLabel_ = nullptr;
    CountEdit* copyCountEdit_ = nullptr;
    QLabel* destinationEndLabel_ = nullptr;
    DateEdit* destinationEndEdit_ = nullptr;

    QPushButton* undoButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;

    // The box with "Arrêter" appears when work lasts longer than this.
    QTimer progressDelay_;
    QString progressText_;
    bool progressShown_ = false;

    bool startedUp_ = false;
    bool startUpFinished_ = false;
    bool closedAtStartUp_ = false;
    bool shutDown_ = false;
    bool prepared_ = false;
    // Closing waits for the work to stop; quitting asks nothing.
    bool closeWhenIdle_ = false;
    bool quitRequested_ = false;
    // Under a window manager the frame is known only once the window is
    // mapped: centring is checked again against the real frame.
    QMargins assumedFrameMargins_;
    bool frameChecked_ = true;
};
