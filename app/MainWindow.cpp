#include "MainWindow.h"

#include "ApplicationErrorBox.h"
#include "CentreQueries.h"
#include "ConfigPrg.h"
#include "Connection.h"
#include "CopyRun.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "InlineCompletion.h"
#include "Latin1.h"
#include "Password.h"
#include "ProcedureInstaller.h"
#include "Query.h"
#include "ScriptRunner.h"
#include "SpinEdit.h"
#include "TahomaFont.h"
#include "Today.h"
#include "Transaction.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kClientWidth = 368;
constexpr int kClientHeight = 319;
constexpr int kFontPixels = 11;
constexpr int kTitlePixels = 13;
constexpr int kDesignLineHeight = 13;
constexpr int kCentreRightEdge = 364;

double dpiOverride = 0;

// Labels size themselves to their text: a face a little wider than the one
// the layout was drawn with must not clip them.
void fitToText(QLabel* label)
{
    const QSize hint = label->sizeHint();
    label->resize(std::max(label->width(), hint.width()), std::max(label->height(), hint.height()));
}

db::CalendarDate toCalendarDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

// Handlers run guarded: what escapes them reaches the default error box.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler] { runGuarded(handler); };
}

}  // namespace

TfrmMain::TfrmMain(const QString& programDir, QWidget* parent)
    : QWidget(parent), programDir_(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir)
{
    createLayout();
    FormCreate(this);
}

TfrmMain::~TfrmMain()
{
    // The script and query go before the transaction and connection they use.
    pFIBScripter1.reset();
    qQuery1.reset();
    trOltrix.reset();
    dbOltrix.reset();
}

void TfrmMain::setScreenDpiForTesting(double dpi)
{
    dpiOverride = dpi;
}

void TfrmMain::place(QWidget* widget, int left, int top, int width, int height)
{
    auto s = [this](int v) { return static_cast<int>(v * scale_ + 0.5); };
    widget->setGeometry(s(left), s(top), s(width), s(height));
}

void TfrmMain::createLayout()
{
    setWindowTitle(QStringLiteral("Duplication de semaine de planning"));
    setObjectName(QStringLiteral("frmMain"));

    // Fonts follow the screen's resolution; the layout follows the font.
    ensureTahomaFont();
    QFont font(QStringLiteral("Tahoma"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = dpiOverride > 0 ? dpiOverride : screen ? screen->logicalDotsPerInch() : 96.0;
    const bool scaled = dpi > 0 && qAbs(dpi - 96.0) > 0.5;
    font.setPixelSize(scaled ? qRound(kFontPixels * dpi / 96.0) : kFontPixels);
    if (scaled)
        scale_ = QFontMetrics(font).height() / static_cast<double>(kDesignLineHeight);
    setFont(font);
    QFont titleFont = font;
    titleFont.setPixelSize(scaled ? qRound(kTitlePixels * dpi / 96.0) : kTitlePixels);
    titleFont.setBold(true);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    auto label = [this](const char* name, const QString& text, int x, int y, int w, int h) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        place(l, x, y, w, h);
        fitToText(l);
        return l;
    };
    auto dateEdit = [this](const char* name, int x, int y) {
        auto* e = new TJvDateEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        place(e, x, y, 95, 21);
        return e;
    };
    auto spinEdit = [this](const char* name, int x, int y) {
        auto* e = new TJvSpinEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        place(e, x, y, 73, 21);
        return e;
    };

    // Source area.
    Label7 = label("Label7", QStringLiteral("Source"), 16, 8, 45, 16);
    Label7->setFont(titleFont);
    fitToText(Label7);
    lCentre = label("lCentre", QStringLiteral("centre"), kCentreRightEdge - 31, 8, 31, 13);
    lCentre->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label9 = label("Label9", QStringLiteral("Centre"), 80, 29, 33, 13);
    cbCentres = new QComboBox(this);
    cbCentres->setObjectName(QStringLiteral("cbCentres"));
    cbCentres->setEditable(true);
    cbCentres->setInsertPolicy(QComboBox::NoInsert);
    cbCentres->setMaxVisibleItems(8);
    cbCentres->setEditText(QStringLiteral("cbCentres"));
    enableInlineCompletion(cbCentres);
    place(cbCentres, 80, 45, 73, 21);
    Label9->setBuddy(cbCentres);
    Label2 = label("Label2", QStringLiteral("Date de début"), 80, 72, 69, 13);
    Label3 = label("Label3", QStringLiteral("Nb de semaines"), 192, 72, 75, 13);
    eSrcDebut = dateEdit("eSrcDebut", 80, 88);
    eSrcSemaines = spinEdit("eSrcSemaines", 192, 88);
    Label4 = label("Label4", QStringLiteral("Date de fin"), 80, 112, 53, 13);
    eSrcFin = dateEdit("eSrcFin", 80, 128);
    eSrcFin->setEnabled(false);

    // Destination area.
    Label8 = label("Label8", QStringLiteral("Destination"), 16, 176, 74, 16);
    Label8->setFont(titleFont);
    fitToText(Label8);
    Label5 = label("Label5", QStringLiteral("Date de début"), 80, 200, 69, 13);
    Label6 = label("Label6", QStringLiteral("Nb de copies"), 192, 200, 61, 13);
    eDstDebut = dateEdit("eDstDebut", 80, 216);
    eDstSemaines = spinEdit("eDstSemaines", 192, 216);
    Label1 = label("Label1", QStringLiteral("Date de fin"), 80, 240, 53, 13);
    eDstFin = dateEdit("eDstFin", 80, 256);
    eDstFin->setEnabled(false);

    btnCopy = new QPushButton(QStringLiteral("GO"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setAutoDefault(false);
    btnCopy->setDefault(false);
    btnCopy->setEnabled(false);
    place(btnCopy, 280, 280, 75, 25);

    // Screen readers name each field after its label.
    Label2->setBuddy(eSrcDebut);
    Label3->setBuddy(eSrcSemaines);
    Label4->setBuddy(eSrcFin);
    Label5->setBuddy(eDstDebut);
    Label6->setBuddy(eDstSemaines);
    Label1->setBuddy(eDstFin);
    eSrcDebut->setAccessibleName(QStringLiteral("Source : date de début"));
    eSrcSemaines->setAccessibleName(QStringLiteral("Source : nombre de semaines"));
    eSrcFin->setAccessibleName(QStringLiteral("Source : date de fin"));
    eDstDebut->setAccessibleName(QStringLiteral("Destination : date de début"));
    eDstSemaines->setAccessibleName(QStringLiteral("Destination : nombre de copies"));
    eDstFin->setAccessibleName(QStringLiteral("Destination : date de fin"));
    cbCentres->setAccessibleName(QStringLiteral("Centre source"));

    setTabOrder(cbCentres, eSrcDebut);
    setTabOrder(eSrcDebut, eSrcFin);
    setTabOrder(eSrcFin, eSrcSemaines);
    setTabOrder(eSrcSemaines, eDstDebut);
    setTabOrder(eDstDebut, eDstFin);
    setTabOrder(eDstFin, eDstSemaines);
    setTabOrder(eDstSemaines, btnCopy);

    resize(static_cast<int>(kClientWidth * scale_ + 0.5), static_cast<int>(kClientHeight * scale_ + 0.5));

    // Database components.
    dbOltrix = std::make_unique<db::Connection>();
    dbOltrix->setDBName("127.0.0.1/3050:Q7_Gestion");
    dbOltrix->setDBParams({"user_name=SYSDBA", "lc_ctype=ISO8859_1"});
    trOltrix = std::make_unique<db::Transaction>(*dbOltrix);
    qQuery1 = std::make_unique<db::Query>(*dbOltrix, *trOltrix);
    pFIBScripter1 = std::make_unique<duplication::ScriptRunner>(*trOltrix, duplication::procedureScript());

    // Handlers are attached only now, after every stored value is in place,
    // so none runs while the window is built.
    connect(eSrcDebut, &TJvDateEdit::changed, this, guarded([this] { eSrcDebutChange(eSrcDebut); }));
    connect(eSrcSemaines, &TJvSpinEdit::changed, this, guarded([this] { eSrcDebutChange(eSrcSemaines); }));
    connect(eDstDebut, &TJvDateEdit::changed, this, guarded([this] { eDstDebutChange(eDstDebut); }));
    connect(eDstSemaines, &TJvSpinEdit::changed, this, guarded([this] { eDstDebutChange(eDstSemaines); }));
    connect(btnCopy, &QPushButton::clicked, this, guarded([this] { btnCopyClick(btnCopy); }));
}

void TfrmMain::setCentreCaption(const QString& caption)
{
    lCentre->setText(caption);
    lCentre->adjustSize();
    const int right = static_cast<int>(kCentreRightEdge * scale_ + 0.5);
    lCentre->move(right - lCentre->width(), lCentre->y());
}

void TfrmMain::FormCreate(QObject*)
{
    setCentreCaption(QString());
}

void TfrmMain::setVisible(bool visible)
{
    if (visible && !shownOnce_) {
        shownOnce_ = true;
        runGuarded([this] { FormShow(this); });
        if (closing_) {
            closedAtStartup_ = true;
            return;
        }
        centreOnScreen();
    }
    QWidget::setVisible(visible);
}

void TfrmMain::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect desktop = screen->virtualGeometry();
    const QSize outer = frameGeometry().size();
    const int left = std::max(area.x() + (area.width() - outer.width()) / 2, desktop.left());
    const int top = std::max(area.y() + (area.height() - outer.height()) / 2, desktop.top());
    move(left, top);
}

void TfrmMain::FormShow(QObject*)
{
    ReadConfig();
    if (ConnectDatabase()) {
        PrepareDatabase();
    } else {
        // No connection: the window closes before it was ever shown.
        closing_ = true;
        FormClose(this);
        QCoreApplication::quit();
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    runGuarded([this] { FormClose(this); });
    event->accept();
}

void TfrmMain::FormClose(QObject*)
{
    if (formClosed_)
        return;
    formClosed_ = true;
    CloseDatabase();
}

void TfrmMain::ReadConfig()
{
    const QString path = QDir(programDir_).filePath(QString::fromLatin1(config::kConfigFileName));
    ConfigPrg = config::readConfigFile(path.toStdString());
    // A file written on Windows is in its single-byte code page, not UTF-8.
    ConfigPrg.IpServeur = db::latin1ToUtf8Lenient(ConfigPrg.IpServeur);
    ConfigPrg.Alias = db::latin1ToUtf8Lenient(ConfigPrg.Alias);
}

std::string TfrmMain::GetDbPassword()
{
    const QString path = QDir(programDir_).filePath(QString::fromLatin1(db::kPasswordFileName));
    return db::unscramblePassword(db::readScrambledPassword(path.toStdString()));
}

bool TfrmMain::ConnectDatabase()
{
    if (dbOltrix->connected())
        return true;
    dbOltrix->setDBName(ConfigPrg.IpServeur + "/" + std::to_string(ConfigPrg.PortDonnee) + ":" + ConfigPrg.Alias);
    dbOltrix->setDBParams({"user_name=SYSDBA", "password=" + GetDbPassword(), "lc_ctype=ISO8859_1"});
    try {
        dbOltrix->open();
    } catch (const std::exception& error) {
        dialogs().error(QStringLiteral("Impossible de se connecter\n\r") + QString::fromUtf8(error.what()));
        return false;
    }
    return dbOltrix->connected();
}

bool TfrmMain::CloseDatabase()
{
    if (!dbOltrix->connected())
        return true;
    try {
        if (trOltrix->active())
            trOltrix->commit();
        dbOltrix->close();
    } catch (...) {
        // Nothing is reported at close.
    }
    return !dbOltrix->connected();
}

void TfrmMain::PrepareDatabase()
{
    if (!dbOltrix->connected())
        return;
    try {
        duplication::installDuplicationProcedure(*trOltrix, *pFIBScripter1);

        setCentreCaption(QString::fromStdString(duplication::findLocalCentre(*qQuery1)));
        const QString typed = cbCentres->currentText();
        cbCentres->clear();
        cbCentres->setEditText(typed);
        cbCentres->addItem(lCentre->text());
        cbCentres->setEditText(typed);
        duplication::listSourceCentres(*qQuery1, lCentre->text().toStdString(),
                                       [this](const std::string& centre) {
                                           cbCentres->addItem(QString::fromStdString(centre));
                                       });
        cbCentres->setCurrentIndex(0);
        cbCentres->setEditText(cbCentres->itemText(0));
        btnCopy->setEnabled(true);
    } catch (const std::exception& error) {
        dialogs().error(QStringLiteral("Erreur : ") + QString::fromUtf8(error.what()));
    }
}

void TfrmMain::ActivateContext()
{
    duplication::activateContext(*dbOltrix, *trOltrix, *qQuery1, lCentre->text().toStdString());
}

void TfrmMain::btnCopyClick(QObject*)
{
    if (!dialogs().confirm(QStringLiteral("Copier le planning ?")))
        return;
    btnCopy->setEnabled(false);
    // "GO" comes back in every case, before any error is shown.
    struct Reenable {
        QPushButton* button;
        ~Reenable() { button->setEnabled(true); }
    } reenable{btnCopy};

    ActivateContext();
    duplication::CopyRequest request;
    request.centre = cbCentres->currentText().toStdString();
    request.sourceStart = toCalendarDate(eSrcDebut->date());
    request.destinationStart = toCalendarDate(eDstDebut->date());
    request.weeks = eSrcSemaines->value();
    request.copies = eDstSemaines->value();
    duplication::runDuplication(*trOltrix, *qQuery1, request);
    dialogs().information(QStringLiteral("Copie terminée"));
}

void TfrmMain::eSrcDebutChange(QObject*)
{
    const QDate s = eSrcDebut->date();
    const int n = eSrcSemaines->value();
    eSrcFin->setDate(s.addDays(7 * n - 1));
    eDstDebut->setDate(today());
    // Both dates are read again at every test: the nested destination rule
    // may run in between.
    while (eSrcDebut->date().dayOfWeek() != eDstDebut->date().dayOfWeek() ||
           today() > eDstDebut->date())
        eDstDebut->setDate(eDstDebut->date().addDays(1));
}

void TfrmMain::eDstDebutChange(QObject*)
{
    QPalette pal = Label5->palette();
    const bool sameWeekday = eSrcDebut->date().dayOfWeek() == eDstDebut->date().dayOfWeek();
    pal.setColor(QPalette::WindowText, sameWeekday ? QColor(0, 0, 0) : QColor(255, 0, 0));
    Label5->setPalette(pal);
    const int m = eDstSemaines->value();
    eDstFin->setDate(eDstDebut->date().addDays(7 * m - 1));
}
