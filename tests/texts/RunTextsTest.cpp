// The texts that say what a run will do and did, without a window.
#include "RunTexts.h"
#include "CopyRun.h"
#include "PlanningSession.h"

#include <QTest>

class RunTextsTest : public QObject {
    Q_OBJECT

private slots:
    void numbersUseANarrowSpaceBetweenThousands_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        const QString thin(QChar(0x202F));
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1" + thin + "000";
        QTest::newRow("1236") << qint64(1236) << "1" + thin + "236";
        QTest::newRow("1040104") << qint64(1040104) << "1" + thin + "040" + thin + "104";
        QTest::newRow("-1236") << qint64(-1236) << "-1" + thin + "236";
    }
    void numbersUseANarrowSpaceBetweenThousands()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(RunTexts::number(value), text);
    }

    // Every count agrees with its noun, the participle with all the entries
    // left out.
    void countsAgree_data()
    {
        QTest::addColumn<qint64>("created");
        QTest::addColumn<qint64>("existing");
        QTest::addColumn<qint64>("onHolidays");
        QTest::addColumn<QString>("text");
        const QString thin(QChar(0x202F));
        QTest::newRow("0") << qint64(0) << qint64(0) << qint64(0) << "Aucune entrée créée.";
        QTest::newRow("1, 1 there") << qint64(1) << qint64(1) << qint64(0)
                                    << "1 entrée créée (1 déjà présente, non copiée).";
        QTest::newRow("3, 1 there") << qint64(3) << qint64(1) << qint64(0)
                                    << "3 entrées créées (1 déjà présente, non copiée).";
        QTest::newRow("2, 2 there") << qint64(2) << qint64(2) << qint64(0)
                                    << "2 entrées créées (2 déjà présentes, non copiées).";
        QTest::newRow("0, 1 on a holiday") << qint64(0) << qint64(0) << qint64(1)
                                           << "Aucune entrée créée (1 tombant un jour férié, non copiée).";
        QTest::newRow("1 and 1") << qint64(1000) << qint64(1) << qint64(1)
                                 << "1" + thin + "000 entrées créées (1 déjà présente, 1 tombant un jour férié, "
                                                 "non copiées).";
        QTest::newRow("1000 there") << qint64(2) << qint64(1000) << qint64(0)
                                    << "2 entrées créées (1" + thin + "000 déjà présentes, non copiées).";
    }
    void countsAgree()
    {
        QFETCH(qint64, created);
        QFETCH(qint64, existing);
        QFETCH(qint64, onHolidays);
        QFETCH(QString, text);
        QCOMPARE(RunTexts::created(CopyResult{created, existing, onHolidays}), text);
    }

    // Two holidays on one day are named together; more than two are summed
    // up on the line and named under "Détails".
    void holidaysOnTheQuestion()
    {
        const duplication::CopyRequest request{"1", {2008, 4, 21}, 1, {2008, 4, 28}, 1};
        const auto one = holidaysBetween(HolidayCalendar::Metropole, QDate(2008, 4, 28), QDate(2008, 5, 5));
        const Question question = RunTexts::copyQuestion(request, {4, 0, 1, 0, {}}, QDate(2008, 4, 1), one);
        QVERIFY2(question.details.endsWith("Jours fériés : 01/05/2008 (Fête du Travail, Ascension) — 1 copie tombe "
                                           "ce jour-là."),
                 qPrintable(question.details));
        QCOMPARE(holidayList(one), std::string(",2008-05-01,"));
        const auto many = holidaysBetween(HolidayCalendar::Metropole, QDate(2008, 4, 28), QDate(2008, 5, 26));
        const Question summed = RunTexts::copyQuestion({"1", {2008, 4, 21}, 1, {2008, 4, 28}, 4},
                                                           {4, 0, 3, 0, {}}, QDate(2008, 4, 1), many);
        QVERIFY2(summed.details.endsWith("Jours fériés : 3 jours, du 01/05/2008 au 12/05/2008 — 3 copies tombent "
                                         "ces jours-là."),
                 qPrintable(summed.details));
        QCOMPARE(summed.more, QString("Jours fériés :\n01/05/2008 (Fête du Travail, Ascension)\n"
                                      "08/05/2008 (Victoire 1945)\n12/05/2008 (Lundi de Pentecôte)"));
    }

    void singularAndPlural()
    {
        QCOMPARE(RunTexts::entries(1), QString("1 entrée"));
        QCOMPARE(RunTexts::entries(2), QString("2 entrées"));
        QCOMPARE(RunTexts::created(0), QString("Aucune entrée créée."));
        QCOMPARE(RunTexts::created(1), QString("1 entrée créée."));
        QCOMPARE(RunTexts::created(1236), "1" + QString(QChar(0x202F)) + "236 entrées créées.");
        // The question names the run it takes back.
        const RunSummary one{1, QDateTime(QDate::currentDate(), QTime(9, 5)), {"2", {2026, 3, 2}, 1, {2026, 3, 9}, 1}};
        QCOMPARE(RunTexts::undoQuestion(one).text,
                 QString("Supprimer l'entrée créée par la copie de 09:05 (centre 2, du 02/03/2026 au 08/03/2026, "
                         "1 copie à partir du 09/03/2026) ?"));
        const RunSummary twelve{12, QDateTime(QDate::currentDate(), QTime(10, 32)), {"1", {2026, 3, 2}, 1, {2026, 3, 9}, 3}};
        QCOMPARE(RunTexts::undoQuestion(twelve).text,
                 QString("Supprimer les 12 entrées créées par la copie de 10:32 (centre 1, du 02/03/2026 au "
                         "08/03/2026, 3 copies à partir du 09/03/2026) ?"));
        QVERIFY(RunTexts::undoQuestion(twelve).cancelByDefault);
        // A run of another day, read from the journal, says its date.
        const RunSummary earlier{12, QDateTime(QDate(2026, 3, 5), QTime(10, 32)), {"1", {2026, 3, 2}, 1, {2026, 3, 9}, 3}};
        QCOMPARE(RunTexts::runName(earlier), QString("la copie du 05/03/2026 à 10:32 (centre 1, du 02/03/2026 au "
                                                         "08/03/2026, 3 copies à partir du 09/03/2026)"));
        QCOMPARE(RunTexts::undone({4, 0, 0}), QString("Copie annulée : 4 entrées supprimées."));
        QCOMPARE(RunTexts::undone({3, 1, 0}), QString("Copie annulée : 3 entrées supprimées.\n"
                                                       "1 entrée modifiée depuis la copie a été gardée."));
        QCOMPARE(RunTexts::undone({1, 12, 0}), QString("Copie annulée : 1 entrée supprimée.\n"
                                                        "12 entrées modifiées depuis la copie ont été gardées."));
    }

    // Two source weeks copied three times: the last copy ends six weeks after
    // the destination start, less a day.
    void theQuestionOfARunOfThreeCopies()
    {
        const duplication::CopyRequest request{"2", {2026, 11, 2}, 2, {2026, 12, 21}, 3};
        const Question question = RunTexts::copyQuestion(request, {412, 1, 0, 0, {}}, QDate(2026, 11, 20));
        const QString thin(QChar(0x202F));
        QCOMPARE(question.text, QString("Copier le planning ?"));
        QCOMPARE(question.details, "Centre 2 : 412 entrées du 02/11/2026 au 15/11/2026.\n"
                                   "3 copies : 1" + thin + "236 entrées du 21/12/2026 au 31/01/2027.\n"
                                   "Attention : 1 de ces entrées existe déjà à la destination (copie déjà faite ?).");
        QVERIFY(question.warning && question.cancelByDefault);
        QCOMPARE(RunTexts::nothingToCopy(request),
                 QString("Aucune entrée à copier : le centre 2 n'a aucune entrée du 02/11/2026 au 15/11/2026."));
    }
};

QTEST_GUILESS_MAIN(RunTextsTest)
#include "RunTextsTest.moc"
