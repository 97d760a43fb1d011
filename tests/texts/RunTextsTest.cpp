// The texts that say what a run will do and did, without a window.
#include "engine/texts/RunTexts.h"
#include "duplication/CopyRun.h"
#include "engine/session/PlanningSession.h"

#include <QTest>

// Qt Test runs a slot once for each row that the function of the same name ending in _data adds;
// QFETCH reads the row's columns by name and type, so both must match addColumn.
class RunTextsTest : public QObject {
    Q_OBJECT

private slots:
    void numbersUseANarrowSpaceBetweenThousands_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        // U+202F is the narrow no-break space. Written as a code, it can't be mistaken in the
        // source for an ordinary space, which would fail the comparison.
        const QString thin(QChar(0x202F));
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1" + thin + "000";
        QTest::newRow("1236") << qint64(1236) << "1" + thin + "236";
        // The middle group keeps its leading zero: 1040104 splits into 1, 040 and 104. Together,
        // 999 and 1000 mark where the first separator appears.
        QTest::newRow("1040104") << qint64(1040104) << "1" + thin + "040" + thin + "104";
        // The sign stays in front of the first group and takes no part in the grouping.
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
        // With nothing created, the text says "Aucune" in place of a figure, and with nothing left
        // out it has no parenthesis.
        QTest::newRow("0") << qint64(0) << qint64(0) << qint64(0) << "Aucune entrée créée.";
        QTest::newRow("1, 1 there") << qint64(1) << qint64(1) << qint64(0)
                                    << "1 entrée créée (1 déjà présente, non copiée).";
        // The words in the parenthesis follow the number left out, not the number created: 3
        // created is plural, while the 1 already there stays singular.
        QTest::newRow("3, 1 there") << qint64(3) << qint64(1) << qint64(0)
                                    << "3 entrées créées (1 déjà présente, non copiée).";
        QTest::newRow("2, 2 there") << qint64(2) << qint64(2) << qint64(0)
                                    << "2 entrées créées (2 déjà présentes, non copiées).";
        QTest::newRow("0, 1 on a holiday")
            << qint64(0) << qint64(0) << qint64(1) << "Aucune entrée créée (1 tombant un jour férié, non copiée).";
        // Each reason counts 1 and is singular, but the participle covers both: 1 + 1 = 2 entries
        // left out, hence "non copiées".
        QTest::newRow("1 and 1") << qint64(1000) << qint64(1) << qint64(1)
                                 << "1" + thin +
                                        "000 entrées créées (1 déjà présente, 1 tombant un jour férié, "
                                        "non copiées).";
        // The count in the parenthesis is grouped by thousands too, not just the number created.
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
        // A request reads: centre, source start, number of weeks, destination start, number of
        // copies. Here the week from 21 April 2008 is copied once, onto 28 April to 4 May.
        const duplication::CopyRequest request{"1", {2008, 4, 21}, 1, {2008, 4, 28}, 1};
        const auto one = holidaysBetween(HolidayCalendar::Metropole, QDate(2008, 4, 28), QDate(2008, 5, 5));
        // The preview's first four numbers are the source entries, those already at the
        // destination, the copies falling on holidays and the copies overlapping another entry.
        // The 1 in third place gives "1 copie tombe".
        const Question question = RunTexts::copyQuestion(request, {4, 0, 1, 0, {}, {}}, QDate(2008, 4, 1), one);
        QVERIFY2(question.details.endsWith("Jours fériés : 01/05/2008 (Fête du Travail, Ascension) — 1 copie tombe "
                                           "ce jour-là."),
                 qPrintable(question.details));
        // Two holidays share 1 May 2008, yet the date is listed once. The list has a comma at both
        // ends as well, so each date stands between two commas.
        QCOMPARE(holidayList(one), std::string(",2008-05-01,"));
        const auto many = holidaysBetween(HolidayCalendar::Metropole, QDate(2008, 4, 28), QDate(2008, 5, 26));
        // Four copies of one week run from 28 April to 25 May and meet three holidays: 1, 8 and 12
        // May. The line keeps only their number and the first and last dates; the names move to
        // the "more" text.
        const Question summed = RunTexts::copyQuestion({"1", {2008, 4, 21}, 1, {2008, 4, 28}, 4}, {4, 0, 3, 0, {}, {}},
                                                       QDate(2008, 4, 1), many);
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
        // The run is dated today, so its time alone names it. One source week from 02/03 is shown
        // with its last day included, 08/03.
        QCOMPARE(RunTexts::undoQuestion(one).text,
                 QString("Supprimer l'entrée créée par la copie de 09:05 (centre 2, du 02/03/2026 au 08/03/2026, "
                         "1 copie à partir du 09/03/2026) ?"));
        const RunSummary twelve{
            12, QDateTime(QDate::currentDate(), QTime(10, 32)), {"1", {2026, 3, 2}, 1, {2026, 3, 9}, 3}};
        // Two counts agree separately here: 12 entries created, and 3 copies in the run's
        // description.
        QCOMPARE(RunTexts::undoQuestion(twelve).text,
                 QString("Supprimer les 12 entrées créées par la copie de 10:32 (centre 1, du 02/03/2026 au "
                         "08/03/2026, 3 copies à partir du 09/03/2026) ?"));
        QVERIFY(RunTexts::undoQuestion(twelve).cancelByDefault);
        // A run of another day, read from the journal, says its date.
        const RunSummary earlier{
            12, QDateTime(QDate(2026, 3, 5), QTime(10, 32)), {"1", {2026, 3, 2}, 1, {2026, 3, 9}, 3}};
        QCOMPARE(RunTexts::runName(earlier), QString("la copie du 05/03/2026 à 10:32 (centre 1, du 02/03/2026 au "
                                                     "08/03/2026, 3 copies à partir du 09/03/2026)"));
        // The three numbers are the entries deleted, those kept because they were modified, and
        // those already deleted elsewhere. The last two add a line only when they are not zero.
        QCOMPARE(RunTexts::undone({4, 0, 0}), QString("Copie annulée : 4 entrées supprimées."));
        QCOMPARE(RunTexts::undone({3, 1, 0}), QString("Copie annulée : 3 entrées supprimées.\n"
                                                      "1 entrée modifiée depuis la copie a été gardée."));
        // Each line agrees with its own count: 1 deleted is singular while 12 kept is plural.
        QCOMPARE(RunTexts::undone({1, 12, 0}), QString("Copie annulée : 1 entrée supprimée.\n"
                                                       "12 entrées modifiées depuis la copie ont été gardées."));
    }

    // Every count agrees with the words around it, the singular for 0 and 1,
    // the plural from 2, over every text that counts.
    void everyCountAgreesWithItsWords_data()
    {
        QTest::addColumn<qint64>("count");
        // 1 and 2 lie on either side of the change to the plural, 0 takes the singular as French
        // does, and 1000000 brings in the thousands separators.
        for (const qint64 n : {0, 1, 2, 1000000})
            QTest::addRow("%lld", n) << n;
    }
    void everyCountAgreesWithItsWords()
    {
        QFETCH(qint64, count);
        const bool many = count > 1;
        // A failed QVERIFY2 returns from the lambda only, so the checks after it still run and one
        // row can report several wrong texts.
        const auto says = [](const QString& text, const QString& words) {
            QVERIFY2(text.contains(words), qPrintable(text + " / " + words));
        };
        const QString n = RunTexts::number(count);
        says(RunTexts::entries(count), n + (many ? " entrées" : " entrée"));
        // Zero is left out because created(0) says "Aucune" and holds no figure to look for.
        if (count > 0)
            says(RunTexts::created(count), n + (many ? " entrées créées." : " entrée créée."));
        // The same count goes in all three places, so each line of the text is checked for
        // agreement. The line of deleted entries is expected even for 0, the other two only from
        // 1.
        const QString undone = RunTexts::undone({count, count, count});
        says(undone, n + (many ? " entrées supprimées." : " entrée supprimée."));
        if (count > 0) {
            says(undone, n + (many ? " entrées modifiées depuis la copie ont été gardées."
                                   : " entrée modifiée depuis la copie a été gardée."));
            says(undone,
                 n + (many ? " entrées supprimées entre-temps ailleurs." : " entrée supprimée entre-temps ailleurs."));
        }
        // The last argument is the time left in seconds. Of the rows, only 1 and 2 get here;
        // longer times are given in minutes, as checked next.
        if (count > 0 && count < 90)
            says(RunTexts::progressText("Copie", 1, 10, static_cast<int>(count)),
                 "environ " + n + (many ? " secondes restantes" : " seconde restante"));
        // Adding 120 seconds keeps the time at two minutes or more, so the plural holds in every
        // row: a count of 1 gives 180 seconds, or 3 minutes.
        says(RunTexts::progressText("Copie", 1, 10, static_cast<int>(count) * 60 + 120),
             "environ " + RunTexts::number(count + 2) + " minutes restantes");
        const duplication::CopyRequest request{"1", {2026, 3, 2}, 1, {2026, 3, 9}, 2};
        if (count > 0) {
            // The request makes 2 copies of 1000000 entries, hence the 2000000 to create in the
            // text. The count stands both for the entries already there and for the overlaps.
            const Question question =
                RunTexts::copyQuestion(request, {1000000, count, 0, count, {}, {}}, QDate(2026, 3, 1));
            says(question.details, n + " des " + RunTexts::number(2000000) +
                                       (many ? " entrées à créer existent déjà" : " entrées à créer existe déjà"));
            says(question.details, n + (many ? " copies chevauchent" : " copie chevauche"));
        }
        duplication::JournalEntry entry;
        entry.request = request;
        // The number modified since is the difference between created and stillAsMade: a count of
        // 2 gives 7 - 5 = 2.
        entry.created = count + 5;
        entry.stillAsMade = 5;
        entry.existingLeftOut = count;
        const QStringList row = RunTexts::historyRow(entry);
        if (count > 0) {
            says(row.last(), n + (many ? " entrées modifiées depuis" : " entrée modifiée depuis"));
            // Column 6 holds what was left out of the copy, while the last column tells what has
            // become of the entries since.
            says(row[6], n + (many ? " déjà présentes" : " déjà présente"));
            says(row[6], many ? "non copiées" : "non copiée");
        }
    }

    // The double bookings under "Détails": the entry's centre named, and
    // when only the first 50 show, said so.
    void theDoubleBookingsSayHowManyShowAndWhere()
    {
        const duplication::CopyRequest request{"1", {2026, 3, 2}, 1, {2026, 3, 9}, 1};
        // The total of 61 is kept apart from the list, which holds just 50, and the heading is
        // worded from both.
        duplication::CopyPreview preview{4, 0, 0, 61, {}, {}};
        // Each item gives the employee, the copy's start and end, the existing entry's start and
        // end, and that entry's centre. Here 08:00–12:00 and 11:00–13:00 share the hour from 11 to
        // 12.
        for (int k = 0; k < 50; ++k)
            preview.overlapsListed.push_back(
                {601, {{2026, 3, 9}, 8}, {{2026, 3, 9}, 12}, {{2026, 3, 9}, 11}, {{2026, 3, 9}, 13}, 2});
        const Question many = RunTexts::copyQuestion(request, preview, QDate(2026, 3, 1));
        QVERIFY2(many.more.startsWith("Les 50 premières des 61 copies qui chevauchent une entrée du même employé :\n"
                                      "Employé 601, le 09/03/2026 : copie 08:00–12:00, entrée existante 11:00–13:00 "
                                      "(centre 2)\n"),
                 qPrintable(many.more));
        // Total and list are now both 50, so nothing is held back and the heading drops its
        // figures.
        preview.overlaps = 50;
        QVERIFY(RunTexts::copyQuestion(request, preview, QDate(2026, 3, 1))
                    .more.startsWith("Copies qui chevauchent une entrée du même employé :\n"));
    }

    // A progress past the last row says the work is being validated; one
    // whose pace is not known says no time.
    void progressSaysValidationOnceEveryRowIsWritten()
    {
        // Having 10 rows of 10 written is enough for the validation line. The -1 stands for a time
        // left that is not known, and no estimate is shown.
        QCOMPARE(RunTexts::progressText("Copie en cours…", 10, 10, -1),
                 QString("Copie en cours…\n10 entrées sur 10\nValidation en cours…"));
        QCOMPARE(RunTexts::progressText("Copie en cours…", 3, 10, -1), QString("Copie en cours…\n3 entrées sur 10"));
    }

    // Why a run of the history cannot be undone, for each reason; nothing
    // while its state is read, nor when it can be.
    void aRunThatCannotBeUndoneSaysWhy()
    {
        // The base case can be undone: all 4 entries are as the copy made them. Each variant below
        // changes one field of it, so the reason given can come from that field alone.
        duplication::JournalEntry made;
        made.created = 4;
        made.stillAsMade = 4;
        QCOMPARE(RunTexts::whyNotUndoable(made), QString());
        duplication::JournalEntry reading = made;
        // An empty stillAsMade means the state has not been read yet, which differs from the 0
        // used further down, where every entry is known to have changed.
        reading.stillAsMade.reset();
        QCOMPARE(RunTexts::whyNotUndoable(reading), QString());
        duplication::JournalEntry undone = made;
        undone.undoneAt = db::Timestamp{{2026, 3, 4}, 9, 20, 0};
        QCOMPARE(RunTexts::whyNotUndoable(undone), QString("Elle a déjà été annulée."));
        duplication::JournalEntry restored = made;
        restored.sameDatabase = false;
        QVERIFY(RunTexts::whyNotUndoable(restored).startsWith("Elle a été faite avant une restauration"));
        duplication::JournalEntry empty = made;
        empty.created = 0;
        QVERIFY(RunTexts::whyNotUndoable(empty).startsWith("Elle n'a créé aucune entrée"));
        duplication::JournalEntry changed = made;
        changed.stillAsMade = 0;
        QVERIFY(RunTexts::whyNotUndoable(changed).startsWith("Toutes ses entrées ont été modifiées"));
        // The reason must be empty exactly when the run can be undone or its state is unread. The
        // negation tests whether stillAsMade holds a value, so a 0 counts as read.
        for (const duplication::JournalEntry& entry : {made, reading, undone, restored, empty, changed})
            QCOMPARE(RunTexts::whyNotUndoable(entry).isEmpty(), RunTexts::undoable(entry) || !entry.stillAsMade);
    }

    // The local centre's own weeks copied onto themselves, in part: said.
    void aDestinationOverTheSourceIsPointedOut()
    {
        // Two weeks from 2 March end on the 15th, and their copy covers 9 to 22 March, so 9 to 15
        // March is in both. A destination starting on 16 March would only touch the source.
        const duplication::CopyRequest request{"1", {2026, 3, 2}, 2, {2026, 3, 9}, 1};
        const QString line("Attention : la destination recouvre les semaines copiées.");
        // The last argument is the local centre, into which the copies go; the overlap matters
        // only when it is also the source centre.
        const Question own = RunTexts::copyQuestion(request, {4, 0, 0, 0, {}, {}}, QDate(2026, 3, 1), {}, "1");
        QVERIFY2(own.details.contains(line), qPrintable(own.details));
        QVERIFY(own.warning);
        // Another centre's weeks are not the local centre's.
        QVERIFY(
            !RunTexts::copyQuestion(request, {4, 0, 0, 0, {}, {}}, QDate(2026, 3, 1), {}, "2").details.contains(line));
        // Next to them, not over them.
        QVERIFY(!RunTexts::copyQuestion({"1", {2026, 3, 2}, 2, {2026, 3, 16}, 1}, {4, 0, 0, 0, {}, {}},
                                        QDate(2026, 3, 1), {}, "1")
                     .details.contains(line));
    }

    // Two source weeks copied three times: the last copy ends six weeks after
    // the destination start, less a day.
    void theQuestionOfARunOfThreeCopies()
    {
        const duplication::CopyRequest request{"2", {2026, 11, 2}, 2, {2026, 12, 21}, 3};
        const Question question = RunTexts::copyQuestion(request, {412, 1, 0, 0, {}, {}}, QDate(2026, 11, 20));
        const QString thin(QChar(0x202F));
        QCOMPARE(question.text, QString("Copier le planning ?"));
        // The total is 3 copies of 412 entries, 1236, and the number already there is set against
        // that total rather than against the 412.
        QCOMPARE(question.details, "Centre 2 : 412 entrées du 02/11/2026 au 15/11/2026.\n"
                                   "3 copies : 1" +
                                       thin +
                                       "236 entrées du 21/12/2026 au 31/01/2027.\n"
                                       "Attention : 1 des 1" +
                                       thin + "236 entrées à créer existe déjà à la destination (copie déjà faite ?).");
        // A single entry already at the destination is enough to make the question a warning with
        // Cancel as its default.
        QVERIFY(question.warning && question.cancelByDefault);
        QCOMPARE(RunTexts::nothingToCopy(request),
                 QString("Aucune entrée à copier : le centre 2 n'a aucune entrée du 02/11/2026 au 15/11/2026."));
    }
};

// No GUI application is created, so these tests need no display.
QTEST_GUILESS_MAIN(RunTextsTest)
#include "RunTextsTest.moc"
