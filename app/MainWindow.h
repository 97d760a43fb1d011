#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class TJvDateEdit;
class TJvSpinEdit;

namespace db {
class Connection;
class Transaction;
class Query;
}  // namespace db

namespace duplication {
class ScriptRunner;
}

// The tool's one window: the source centre and weeks, the destination start
// and number of copies, and "GO". It owns the connection, its transaction, the
// query and the procedure script for the life of the process.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // programDir: where the configuration and password files lie; by default
    // the folder of the running program.
    explicit TfrmMain(const QString& programDir = QString(), QWidget* parent = nullptr);
    ~TfrmMain() override;

    void setVisible(bool visible) override;

    // True once the start-up found no connection and closed the window.
    bool closedAtStartup() const { return closedAtStartup_; }
    // Layout scale: 1 at 96 dots per inch.
    double layoutScale() const { return scale_; }
    // Tests stand in for a screen of another resolution; 0 restores the screen's.
    static void setScreenDpiForTesting(double dpi);

    // Fields in the declared order. The connection, transaction, query and
    // script belong to the window alone.
    TJvDateEdit* eSrcDebut;
    TJvDateEdit* eSrcFin;
    TJvSpinEdit* eSrcSemaines;
    TJvDateEdit* eDstDebut;
    std::unique_ptr<db::Connection> dbOltrix;
    std::unique_ptr<db::Transaction> trOltrix;
    std::unique_ptr<db::Query> qQuery1;
    QPushButton* btnCopy;
    QLabel* lCentre;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    TJvSpinEdit* eDstSemaines;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    TJvDateEdit* eDstFin;
    QLabel* Label1;
    QLabel* Label9;
    QComboBox* cbCentres;
    std::unique_ptr<duplication::ScriptRunner> pFIBScripter1;

    // Handlers.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void eSrcDebutChange(QObject* Sender);
    void eDstDebutChange(QObject* Sender);
    void btnCopyClick(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend struct TfrmMainTestAccess;

    void ReadConfig();
    bool ConnectDatabase();
    bool CloseDatabase();
    std::string GetDbPassword();
    void PrepareDatabase();
    void ActivateContext();

    void createLayout();
    void place(QWidget* widget, int left, int top, int width, int height);
    void setCentreCaption(const QString& caption);
    void centreOnScreen();

    QString programDir_;
    double scale_ = 1.0;
    bool shownOnce_ = false;
    bool closing_ = false;
    bool closedAtStartup_ = false;
    bool formClosed_ = false;
};
