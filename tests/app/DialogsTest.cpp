// The dialogs and the default error box, offscreen: titles, icons, buttons
// and their order on every theme, the application's title, the full stop.
#include "tests/support/Wine.h"
#include "app/ApplicationErrorBox.h"
#include "app/BoxText.h"
#include "duplication/CopyPreview.h"
#include "app/Dialogs.h"
#include "app/FrenchTexts.h"
#include "engine/model/Holidays.h"
#include "engine/texts/RunTexts.h"
#include "tests/support/FakeDialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

// Checks what the user reads and clicks in the message boxes, the copy question and the progress
// box. Boxes made by the program's builders are held in a unique_ptr and inspected directly, while
// QtDialogs shows and manages its own. Where positions or sizes matter, the box is shown and
// waited for first, because its layout is not settled before. initTestCase installs the toolkit's
// French once and keeps the outcome for the later check of Qt's own captions.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // As the program starts: the toolkit's own texts in French.
    void initTestCase() { frenchToolkit_ = installToolkitFrench(*QCoreApplication::instance()); }

    void applicationTitleFromTheProgramFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/opt/tool/duplication-semaine"
                               << "duplication-semaine";
        // The directory goes, and so does all from the first dot, not just the last extension. The
        // capitals are reduced to an initial one, while the names already in small letters in the
        // other rows stay as they are.
        QTest::newRow("windows") << "C:/Outils/DUPLICATION.SEMAINE.EXE"
                                 << "Duplication";
        QTest::newRow("one letter") << "x.exe"
                                    << "x";
    }
    void applicationTitleFromTheProgramFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitle(path), title);
    }

    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Erreur"
                                << "Erreur.";
        QTest::newRow("digit") << "code 3"
                               << "code 3.";
        // A colon does not count as an end of sentence, so the full stop is added even after it; a
        // full stop, an exclamation mark and a closing parenthesis each prevent it.
        QTest::newRow("colon") << "voici :"
                               << "voici :.";
        QTest::newRow("full stop") << "Fin."
                                   << "Fin.";
        QTest::newRow("bang") << "Attention !"
                              << "Attention !";
        QTest::newRow("paren") << "(x)"
                               << "(x)";
        // An accented last letter must be treated like a plain one.
        QTest::newRow("accent") << "terminée"
                                << "terminée.";
        // An empty message stays empty instead of becoming a lone full stop.
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(withFullStop(message), shown);
    }

    void guardedHandlersReachTheDefaultErrorBoxAndGoOn()
    {
        FakeDialogs dialogs;
        bool after = false;
        // runGuarded catches what the handler throws and turns it into an error box through the
        // given dialogs. The accented text has to come through the exception's plain bytes
        // unharmed.
        runGuarded(dialogs, [] { throw std::runtime_error("Échec du serveur"); });
        after = true;
        // Getting here is the real proof: an exception that passed through would have left the
        // test already.
        QVERIFY(after);
        QCOMPARE(dialogs.shown.size(), 1);
        // Only the end is compared, since the title before the bracket comes from the test
        // program's own file name. The last full stop was added, as the exception's text has none.
        QVERIFY(dialogs.shown[0].endsWith("]: Échec du serveur."));
    }

    void messageBoxesFollowTheConventions_data()
    {
        // The enums travel as int, which a test column handles without MessageKind being declared
        // to Qt's meta-type system.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("error") << int(MessageKind::Error) << "Erreur" << int(QMessageBox::Critical)
                               << QStringList{"OK"};
        QTest::newRow("confirmation") << int(MessageKind::Confirmation) << "Confirmation" << int(QMessageBox::Question)
                                      << QStringList{"OK", "Annuler"};
        QTest::newRow("information") << int(MessageKind::Information) << "Information" << int(QMessageBox::Information)
                                     << QStringList{"OK"};
        QTest::newRow("warning") << int(MessageKind::Warning) << "Avertissement" << int(QMessageBox::Warning)
                                 << QStringList{"OK"};
    }
    void messageBoxesFollowTheConventions()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        std::unique_ptr<QMessageBox> box(buildMessageBox(static_cast<MessageKind>(kind), "Texte"));
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), QString("Texte"));
        QStringList captions;
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        // Both lists are sorted because only the set of captions matters here; the order on screen
        // has its own test below.
        captions.sort();
        buttons.sort();
        QCOMPARE(captions, buttons);
        QCOMPARE(box->defaultButton()->text(), QString("OK"));
        // Escape must always have an answer: the refusal where there is one, otherwise the single
        // OK.
        QCOMPARE(box->escapeButton()->text(),
                 kind == int(MessageKind::Confirmation) ? QString("Annuler") : QString("OK"));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }

    // Themes order accept and reject buttons their own way: the confirmation
    // reads "OK" then "Annuler" from left to right under every one of them,
    // and each button still closes the box with its own answer.
    void confirmationButtonsReadOkThenCancelOnEveryTheme_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("Windows") << int(QDialogButtonBox::WinLayout);
        QTest::newRow("macOS") << int(QDialogButtonBox::MacLayout);
        QTest::newRow("KDE") << int(QDialogButtonBox::KdeLayout);
        QTest::newRow("GNOME") << int(QDialogButtonBox::GnomeLayout);
        QTest::newRow("Android") << int(QDialogButtonBox::AndroidLayout);
    }
    void confirmationButtonsReadOkThenCancelOnEveryTheme()
    {
        QFETCH(int, layout);
        // Only the name is kept, because setting another application style deletes the current
        // one; the theme is created again from this name at the end.
        const QString themeStyle = QApplication::style()->name();
        // Set before the box is built, so that its button row is laid out in the order under test.
        // The application takes ownership of the style.
        QApplication::setStyle(new ButtonLayoutStyle(layout));
        for (const QString& answer : {QStringLiteral("OK"), QStringLiteral("Annuler")}) {
            // A new box for each answer, since the click closes it.
            std::unique_ptr<QMessageBox> box(buildMessageBox(MessageKind::Confirmation, "Copier le planning ?"));
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            QAbstractButton* ok = nullptr;
            QAbstractButton* cancel = nullptr;
            // The conditional picks which pointer to assign: whatever is not OK counts as the
            // cancel button, which holds only for a box of two buttons.
            for (QAbstractButton* b : box->buttons())
                (b->text() == "OK" ? ok : cancel) = b;
            QVERIFY(ok && cancel);
            // Both positions are mapped to the box, because a widget's own x is relative to its
            // direct parent.
            QVERIFY2(ok->mapTo(box.get(), QPoint()).x() < cancel->mapTo(box.get(), QPoint()).x(),
                     "OK must be left of Annuler");
            QAbstractButton* pressed = answer == "OK" ? ok : cancel;
            pressed->click();
            QVERIFY(!box->isVisible());
            // The clicked button is how the caller learns the answer, so moving the buttons must
            // not have swapped their roles.
            QCOMPARE(box->clickedButton(), pressed);
        }
        QApplication::setStyle(QStyleFactory::create(themeStyle));
    }

    // Copies already there: "Copier les manquantes", "Tout copier" and
    // "Annuler", left to right, "Annuler" the default and Escape; holidays
    // add their check box; the list of double bookings goes under Détails.
    void theCopyQuestionOffersItsChoices_data()
    {
        QTest::addColumn<bool>("missingOnly");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("cancelByDefault");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("byDefault");
        // The caption expected on the button that copies everything, which varies with the
        // situation: Tout copier, Copier à côté or plain OK.
        QTest::addColumn<QString>("copyingAll");
        QTest::newRow("copies there") << true << false << true
                                      << QStringList{"Copier les manquantes", "Tout copier", "Annuler"} << "Annuler"
                                      << "Tout copier";
        QTest::newRow("copies there, and replacing")
            << true << true << true << QStringList{"Copier les manquantes", "Tout copier", "Remplacer", "Annuler"}
            << "Annuler"
            << "Tout copier";
        // Entries there, none a copy: "Annuler" the default, and the button
        // that adds beside them says so.
        QTest::newRow("entries there, none a copy")
            << false << true << true << QStringList{"Copier à côté", "Remplacer", "Annuler"} << "Annuler"
            << "Copier à côté";
        // Asked again after another run, or copies there where runs take no
        // turns: "Annuler" the default, and only "OK" copies.
        QTest::newRow("a warning, nothing else offered")
            << false << false << true << QStringList{"OK", "Annuler"} << "Annuler"
            << "OK";
    }
    void theCopyQuestionOffersItsChoices()
    {
        QFETCH(bool, missingOnly);
        QFETCH(bool, replace);
        QFETCH(QStringList, buttons);
        QFETCH(bool, cancelByDefault);
        QFETCH(QString, byDefault);
        QFETCH(QString, copyingAll);
        Question question = Question::plain("Copier le planning ?");
        question.cancelByDefault = cancelByDefault;
        question.offerMissingOnly = missingOnly;
        question.offerReplace = replace;
        // Derived rather than given as a column: of the four rows it is true only for the one with
        // replacing offered and no missing copies, where entries exist but none is a copy.
        question.addsBeside = replace && !missingOnly;
        question.offerSkipHolidays = true;
        // Becomes the box's detailed text, for which Qt adds a button that shows and hides it.
        question.more = "Employé 601, le 09/03/2026 : copie 08:00–12:00, entrée existante 11:00–13:00";
        std::unique_ptr<QMessageBox> box(buildCopyQuestionBox(question));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QList<QAbstractButton*> choices;
        for (QAbstractButton* b : box->buttons()) {
            // Leaves out hidden buttons and the details button, which is not one of the choices.
            // The fragment matches its caption in French as well as in English.
            if (b->text() != box->detailedText() && b->isVisible() && !b->text().contains("tails"))
                choices << b;
        }
        // The box does not list its buttons in screen order, so they are sorted by their
        // horizontal position before being compared.
        std::sort(choices.begin(), choices.end(), [&](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box.get(), QPoint()).x() < b->mapTo(box.get(), QPoint()).x();
        });
        QStringList texts;
        for (QAbstractButton* b : choices)
            texts << b->text();
        QCOMPARE(texts, buttons);
        QCOMPARE(box->defaultButton()->text(), byDefault);
        QCOMPARE(box->escapeButton()->text(), QString("Annuler"));
        // The button the answer reads as "copy everything".
        auto* all = box->findChild<QAbstractButton*>("copyAll");
        QVERIFY(all);
        QCOMPARE(all->text(), copyingAll);
        QVERIFY(box->checkBox());
        QCOMPARE(box->checkBox()->text(), QString("Ne pas copier sur les jours fériés"));
        // Unticked at first: holidays are copied on unless the user asks otherwise.
        QVERIFY(!box->checkBox()->isChecked());
        QCOMPARE(box->detailedText(), question.more);
        // Qt's details button, in French with the French ellipsis whichever
        // it says, where the toolkit's French is installed.
        if (frenchToolkit_) {
            QPushButton* details = nullptr;
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                if (b->text().contains("tails"))
                    details = b;
            }
            QVERIFY(details);
            QCOMPARE(details->text(), QString("Montrer les détails") + QChar(0x2026));
            // Qt changes the caption at each click, so the French text and its ellipsis must hold
            // for the second wording too.
            details->click();
            QCOMPARE(details->text(), QString("Masquer les détails") + QChar(0x2026));
        }
    }

    // A box's French text: no sign alone at a line's start, a path or a
    // command to copy kept whole on its line; centred once its text is laid
    // out, whatever its length.
    void aBoxSetsItsTextTheFrenchWayAndStaysCentred()
    {
        if (testsupport::runsUnderWine())
            QSKIP("placement and font sizes are Wine's here, not Windows'");
        // The two no-break spaces: the full one goes inside the guillemets and before a colon, the
        // narrow one before a question mark, a semicolon or an exclamation mark.
        const QString nbsp(QChar(0x00A0));
        const QString narrow(QChar(0x202F));
        QCOMPARE(withFrenchSpacing("Copier le planning ? « x » : oui ; non !"),
                 "Copier le planning" + narrow + "? «" + nbsp + "x" + nbsp + "»" + nbsp + ": oui" + narrow + "; non" +
                     narrow + "!");
        const QString fix = "Le fichier « /etc/xdg/duplication-semaine/oltrixq7.pwd » peut être lu par tous les "
                            "utilisateurs. Corrigez avec : chmod o-rwx '/etc/xdg/duplication-semaine/oltrixq7.pwd'";
        const QString html = boxText(fix);
        // The quotes stay inside the unbreakable span, so the argument can be copied whole from a
        // single line.
        QVERIFY2(html.contains("<span style=\"white-space:nowrap\">'/etc/xdg/duplication-semaine/oltrixq7.pwd'</span>"),
                 qPrintable(html));
        // Here the span covers the guillemets and their no-break spaces as well, so neither sign
        // can be parted from the path.
        QVERIFY2(html.contains("<span style=\"white-space:nowrap\">«" + nbsp +
                               "/etc/xdg/duplication-semaine/"
                               "oltrixq7.pwd" +
                               nbsp + "»</span>"),
                 qPrintable(html));
        // A round trip through HTML: the less-than sign must be escaped, or it could be taken for
        // a tag, and the line break must survive.
        QCOMPARE(QTextDocumentFragment::fromHtml(boxText("a < b\nc")).toPlainText(), QString("a < b\nc"));
        // A command's program and options are never broken at their hyphens.
        const QString command = boxText("puis : sudo duplication-semaine-password --fichier x --groupe GROUPE");
        for (const char* word : {"duplication-semaine-password", "--fichier", "--groupe"})
            QVERIFY2(command.contains(QString("<span style=\"white-space:nowrap\">") + word + "</span>"),
                     qPrintable(command));

        QtDialogs dialogs;
        QRect placed;
        // Armed before the box opens, because the call that shows it returns only once it is
        // closed. The timer fires in the box's own event loop, notes its geometry while it is
        // still visible, then closes it.
        QTimer::singleShot(100, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    placed = box->geometry();
                    box->close();
                }
            }
        });
        // The long line is given twice to make a tall box, whose centring would suffer most if its
        // height were known too late.
        dialogs.information(QString("Paramètres à corriger :\n") + fix + "\n" + fix, QString());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Still a default, invalid rectangle if the timer found no visible box.
        QVERIFY(placed.isValid());
        // Within the window frame's margins: laid out after being placed, it
        // would stand hundreds of pixels off.
        QVERIFY2(std::abs(placed.center().x() - screen.center().x()) <= 20 &&
                     std::abs(placed.center().y() - screen.center().y()) <= 20,
                 qPrintable(
                     QString("%1,%2 %3×%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    }

    // The worst question: 52 copies over a year with every warning, every
    // holiday of Alsace-Moselle, entries of the local centre and of others
    // at the destination (every button offered). It fits a 1024 × 768
    // screen, no label is cut and every button stands inside the box.
    void theWorstQuestionFitsASmallScreen()
    {
        const duplication::CopyRequest request{"2", {2027, 3, 22}, 1, {2027, 7, 5}, 52};
        // The count is multiplied in 64 bits: 1344 × 52 = 69888. The large figures make the
        // sentences built from them long.
        duplication::CopyPreview preview{std::int64_t{1344} * 52, 12345, 61, 40000, {}, {1234567, 7654321}};
        for (int k = 0; k < 50; ++k)
            preview.overlapsListed.push_back(
                {601, {{2027, 7, 5}, 8}, {{2027, 7, 5}, 12}, {{2027, 7, 5}, 11}, {{2027, 7, 5}, 13}, 1});
        // 52 weeks are 364 days, so the period runs from 5 July 2027 to 3 July 2028.
        const std::vector<Holiday> holidays = holidaysBetween(HolidayCalendar::AlsaceMoselle, QDate(2027, 7, 5),
                                                              QDate(2027, 7, 5).addDays(qint64{7} * 52));
        // Makes sure the list is long enough for this to be a demanding case.
        QVERIFY(holidays.size() >= 12);
        const Question question = RunTexts::copyQuestion(request, preview, QDate(2027, 8, 1), holidays, "12");
        // The button row is at its widest only when both extra choices are offered, so this is
        // checked before anything is measured.
        QVERIFY(question.offerReplace && question.offerMissingOnly);
        QVERIFY2(question.details.contains(QString("Jours fériés : %1 jours, du 14/07/2027 au ").arg(holidays.size())),
                 qPrintable(question.details));
        QVERIFY(question.more.contains("25/12/2027 (Noël)"));
        std::unique_ptr<QMessageBox> box(buildCopyQuestionBox(question));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QVERIFY2(box->width() <= 1024 && box->height() <= 768,
                 qPrintable(QString("%1 × %2").arg(box->width()).arg(box->height())));
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Hidden labels are skipped, as the layout does not place them and their geometry
            // means nothing.
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            if (label->wordWrap()) {
                // A wrapping label is cut when it is lower than the height its text needs at the
                // width it was given.
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
            } else {
                // The markup is removed before measuring, otherwise the tags would count as
                // visible width.
                const QString plain = Qt::mightBeRichText(label->text())
                                          ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                          : label->text();
                // Without wrapping, each line must fit by itself within the label's width, margins
                // left out.
                for (const QString& line : plain.split('\n'))
                    QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(),
                             qPrintable(line));
            }
            QVERIFY(box->rect().contains(QRect(label->mapTo(box.get(), QPoint()), label->size())));
        }
        // The holiday check box is an abstract button too, so it is covered here along with the
        // push buttons.
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            if (button->isVisible())
                QVERIFY2(box->rect().contains(QRect(button->mapTo(box.get(), QPoint()), button->size())),
                         qPrintable(button->text()));
        }
    }

    // The real progress box: over the window but leaving it free, a busy
    // indicator rather than a percentage, and "Arrêter", which asks the work
    // to stop; then it says the work is stopping until it is hidden.
    void theProgressBoxOffersToStop()
    {
        QtDialogs real;
        QWidget window;
        window.show();
        int stops = 0;
        real.showProgress(&window, "Copie en cours…", [&] { ++stops; });
        // Found among the window's children, which shows that the box was parented to the window
        // it was given.
        auto* box = window.findChild<QProgressDialog*>();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        // No modal widget is active, so the window stays usable while the work goes on.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(box->labelText(), QString("Copie en cours…"));
        QCOMPARE(box->minimum(), 0);
        // Equal bounds of 0 make Qt draw a busy indicator with no percentage.
        QCOMPARE(box->maximum(), 0);
        QCOMPARE(box->windowTitle(), QString("Duplication de semaine de planning"));
        // Its bar, once it counts: French, and named for a screen reader.
        real.setProgress("Copie en cours…", 31, 100);
        auto* bar = box->findChild<QProgressBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->text(), QString("31") + QChar(0x00A0) + "%");
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(readable);
        // A screen reader announces this name; the bar's percentage alone would not say what is
        // advancing.
        QCOMPARE(readable->text(QAccessible::Name), QString("Avancement"));
        QPushButton* stop = box->findChild<QPushButton*>();
        QVERIFY(stop);
        QCOMPARE(stop->text(), QString("Arrêter"));
        stop->click();
        QCOMPARE(stops, 1);
        // A QProgressDialog normally hides itself when cancelled. This one must stay, because the
        // click only asks the work to stop and the work may still be finishing.
        QVERIFY(box->isVisible());
        real.showStopping("Arrêt en cours…");
        QCOMPARE(box->labelText(), QString("Arrêt en cours…"));
        // Disabled once stopping is announced, so the request cannot be made a second time.
        QVERIFY(!stop->isEnabled());
        real.hideProgress();
        QVERIFY(!box->isVisible());
    }

private:
    // Set by initTestCase and false if the toolkit's French could not be installed, in which case
    // the check of the details button's captions is passed over.
    bool frenchToolkit_ = false;
    // A theme that orders dialog buttons in the given layout.
    class ButtonLayoutStyle : public QProxyStyle {
    public:
        explicit ButtonLayoutStyle(int layout) : layout_(layout) {}
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* data) const override
        {
            // This hint alone is answered here; it is the one Qt's button rows consult for their
            // order.
            if (hint == SH_DialogButtonLayout)
                return layout_;
            // The rest goes to the underlying style, so fonts, margins and button sizes stay those
            // of the theme.
            return QProxyStyle::styleHint(hint, option, widget, data);
        }

    private:
        // A QDialogButtonBox::ButtonLayout value kept as int, the type a style hint returns.
        int layout_;
    };
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
