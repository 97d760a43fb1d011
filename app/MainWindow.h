#pragma once

#include <QFont>
#include <QMargins>
#include <QWidget>
#include <memory>

class CountEdit;
class DateEdit;
class PlanningSession;
class QComboBox;
class QLabel;
class QPushButton;

namespace duplication {
struct CopyRequest;
}

// The tool's one window. The "Source" area picks a centre and a period of
// whole weeks, the "Destination" area where its first copy starts and how many
// copies follow, and "GO" copies. The window drives a PlanningSession: it
// connects and prepares when first shown, copies on "GO", and closes the
// session when it closes. Controls keep their historical object names
// (eSrcDebut, btnCopy, …) for automation and accessibility tools.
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
    // Layout scale: 1 at 96 dots per inch.
    double layoutScale() const { return scale_; }
    const PlanningSession& session() const { return *session_; }

    // Tests stand in for a screen of another resolution; 0 restores the screen's.
    static void setScreenDpiForTesting(double dpi);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private slots:
    void onSourceChanged();
    void onDestinationChanged();
    void onCopyClicked();

private:
    // Layout, in MainWindowLayout.cpp.
    void setUpWindow();
    void createSourceArea();
    void createDestinationArea();
    void createCopyButton();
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

    // Start-up and stop.
    void startUp();
    bool connectToDatabase();
    void prepareDatabase();
    void shutDown();

    duplication::CopyRequest copyRequest() const;

    QString programDir_;
    std::unique_ptr<PlanningSession> session_;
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

    QPushButton* copyButton_ = nullptr;

    bool startedUp_ = false;
    bool closedAtStartUp_ = false;
    bool shutDown_ = false;
    // Under a window manager the frame is known only once the window is
    // mapped: centring is checked again against the real frame.
    QMargins assumedFrameMargins_;
    bool frameChecked_ = true;
};
