// "Annuler la copie" through the real window: exactly what the last run made
// and nobody changed since is marked deleted, in one transaction.
#include "app/ApplicationErrorBox.h"
#include "tests/support/CopyFixture.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

namespace {

// The sample's weeks lie in March 2026.
const QDate kToday(2026, 3, 4);

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void undoTakesBackExactlyTheLastCopy()
    {
        StartedWindow s("copy_undo", {}, kToday);
        const WindowControls& c = s.controls;
        DatabaseFixture::Reader reader(s.db.connectionString);
        const Rows untouched = otherRows(reader);
        QVERIFY(copyWeek(s));
        QVERIFY(c.undoButton->isEnabled());
        const QString tooltip = c.undoButton->toolTip();
        s.dialogs.shown.clear();

        c.undoButton->click();
        QVERIFY(s.idle());
        // The question names the run it takes back, and so does the button.
        const QRegularExpression question("^Supprimer les 4 entrées créées par la copie de \\d\\d:\\d\\d \\(centre 1, "
                                          "du 02/03/2026 au 08/03/2026, 1 copie à partir du 09/03/2026\\) \\?$");
        QCOMPARE(s.dialogs.shown.size(), 2);
        QVERIFY2(question.match(s.dialogs.questions.last().text).hasMatch(), qPrintable(s.dialogs.shown[0]));
        QCOMPARE(s.dialogs.shown[1], QString("information: Copie annulée : 4 entrées supprimées."));
        QVERIFY(s.dialogs.questions.last().cancelByDefault);
        QCOMPARE(tooltip, s.dialogs.questions.last().text);
        QVERIFY(!c.undoButton->isEnabled());
        QVERIFY(c.copyButton->isEnabled());
        DatabaseFixture::Reader after(s.db.connectionString);
        QCOMPARE(after.rows("SELECT COUNT(*), MIN(PLAN_SUPPRIME), MAX(PLAN_SUPPRIME) FROM PLANNING "
                            "WHERE PLAN_ID BETWEEN 100000501 AND 199999999"),
                 (Rows{{"4", "1", "1"}}));
        QCOMPARE(otherRows(after), untouched);
        // The undo declared the tool's context too.
        QCOMPARE(after.rows("SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"2"}}));
        QCOMPARE(openTransactions(s.db.connectionString), std::string("0"));
    }

    // "Remplacer": the destination week made exactly like the source, what
    // stood there of the local centre marked deleted in the run's
    // transaction and recorded; other centres' entries untouched; the undo
    // brings back exactly what was replaced, in one transaction.
    void aReplacingRunIsUndoneWithWhatItReplaced()
    {
        StartedWindow s("copy_replace", {}, kToday);
        const WindowControls& c = s.controls;
        DatabaseFixture::Reader reader(s.db.connectionString);
        const std::string othersInSpan = "SELECT PLAN_ID, PLAN_SUPPRIME FROM PLANNING WHERE PLAN_CREATION_IDCTR <> 1 "
                                         "AND PLAN_DEBUT >= '2026-03-09' AND PLAN_DEBUT < '2026-03-16' ORDER BY 1";
        const Rows before = reader.rows(kLocalInTheWeekOf0903);
        const Rows others = reader.rows(othersInSpan);
        reader.commit();
        QVERIFY(before.size() >= 2);
        s.dialogs.copyAnswer = CopyAnswer{CopyAnswer::Choice::Replace, false};
        QVERIFY(copyWeek(s));
        QVERIFY(s.dialogs.questions[0].offerReplace);
        QVERIFY(s.dialogs.questions[0].details.contains(
            QString("La destination contient déjà %1 entrées du centre 1, du ").arg(before.size())));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        QCOMPARE(s.dialogs.details.last(), QString("4 entrées créées, %1 remplacées.").arg(before.size()));
        // Standing in the week now: the 4 copies alone, the others' as they were.
        QCOMPARE(reader.rows(kLocalInTheWeekOf0903),
                 reader.rows("SELECT PLAN_ID FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND 199999999 ORDER BY 1"));
        QCOMPARE(reader.rows(othersInSpan), others);
        QCOMPARE(reader.rows("SELECT JRN_GENRE, (SELECT SUM(PLG_DERNIER - PLG_PREMIER + 1) FROM "
                             "PLG_DUPLICATION_REMPLACEES) FROM PLG_DUPLICATION_JOURNAL"),
                 (Rows{{"REMPLACER", std::to_string(before.size())}}));
        reader.commit();

        s.dialogs.shown.clear();
        c.undoButton->click();
        QVERIFY(s.idle());
        QVERIFY2(s.dialogs.questions.last().text.endsWith(
                     QString(", et remettre les %1 entrées qu'elle a remplacées ?").arg(before.size())),
                 qPrintable(s.dialogs.questions.last().text));
        QCOMPARE(s.dialogs.shown.last(),
                 QString("information: Copie annulée : 4 entrées supprimées, %1 remises.").arg(before.size()));
        QCOMPARE(reader.rows(kLocalInTheWeekOf0903), before);
        QCOMPARE(reader.rows(othersInSpan), others);
        reader.commit();

        // Onto the source's own week (Thursday 05/03 on): the source is copied
        // as it stood, then what stood in the span, source entries included,
        // is replaced.
        typeDate(c.destinationStart, "05032026");
        s.dialogs.shown.clear();
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        QVERIFY2(s.dialogs.details.last().startsWith("4 entrées créées, "), qPrintable(s.dialogs.details.last()));
        QCOMPARE(reader.rows("SELECT COUNT(*) FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND 199999999 AND "
                             "PLAN_SUPPRIME = 0 AND PLAN_DEBUT >= '2026-03-05'"),
                 (Rows{{"4"}}));
    }

    void undoKeepsWhatWasChangedSinceAndAnswersNo()
    {
        StartedWindow s("copy_undo_kept", {}, kToday);
        const WindowControls& c = s.controls;
        QVERIFY(copyWeek(s));
        // A planner edits one of the copies in the meantime.
        s.db.exec("UPDATE PLANNING SET PLAN_NOTES = 'Modifiée' WHERE PLAN_ID = 100000501");
        s.db.commit();

        s.dialogs.answers = {false};  // the first answer: no
        c.undoButton->click();
        QVERIFY(s.idle());
        QVERIFY(c.undoButton->isEnabled());
        s.dialogs.shown.clear();
        c.undoButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), "information: Copie annulée : 3 entrées supprimées.\n"
                                         "1 entrée modifiée depuis la copie a été gardée.");
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT PLAN_ID, PLAN_SUPPRIME FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND "
                             "199999999 ORDER BY PLAN_ID"),
                 (Rows{{"100000501", "0"}, {"100000502", "1"}, {"100000503", "1"}, {"100000504", "1"}}));
    }

    // Since the copy, another workstation changed two copies, deleted one and
    // marked one deleted: each is said apart, and only what is left is undone.
    void undoSaysWhatOthersChangedAndDeleted()
    {
        StartedWindow s("copy_undo_others", {}, kToday);
        QVERIFY(copyWeek(s));
        s.db.exec("UPDATE PLANNING SET PLAN_NOTES = 'Modifiée' WHERE PLAN_ID IN (100000501, 100000502)");
        s.db.exec("DELETE FROM PLANNING WHERE PLAN_ID = 100000503");
        s.db.commit();
        s.dialogs.shown.clear();
        s.controls.undoButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), "information: Copie annulée : 1 entrée supprimée.\n"
                                         "2 entrées modifiées depuis la copie ont été gardées.\n"
                                         "1 entrée supprimée entre-temps ailleurs.");
    }

    // A run that made nothing (every copy already there) never takes the
    // place of the one that made them: the undo still names it, with its
    // count, and takes them back.
    void aRunThatMadeNothingLeavesTheUndoToTheRunBefore()
    {
        StartedWindow s("copy_undo_nothing_made", {}, kToday);
        const WindowControls& c = s.controls;
        QVERIFY(copyWeek(s));
        const QString before = c.undoButton->toolTip();
        s.dialogs.copyAnswer = CopyAnswer{CopyAnswer::Choice::CopyMissing, false};
        c.copyButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.details.last(), QString("Aucune entrée créée (4 déjà présentes, non copiées)."));
        QVERIFY(c.undoButton->isEnabled());
        QCOMPARE(c.undoButton->toolTip(), before);
        QVERIFY(before.startsWith("Supprimer les 4 entrées"));
        s.dialogs.copyAnswer.reset();
        c.undoButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie annulée : 4 entrées supprimées."));
    }

    // A run that fails does not take the place of the last good one, and the
    // question says which run it takes back.
    void aFailedRunLeavesTheLastGoodOneToUndoAndNamesIt()
    {
        StartedWindow s("copy_undo_after_failure", {}, kToday);
        const WindowControls& c = s.controls;
        QVERIFY(copyWeek(s));
        fill(c, "abc", "02032026", 1, "16032026", 2);
        c.copyButton->click();
        QVERIFY(s.idle());
        QVERIFY(s.dialogs.shown.last().contains("La copie a échoué"));
        QVERIFY(c.undoButton->isEnabled());
        s.dialogs.confirmAnswer = false;
        c.undoButton->click();
        QVERIFY(s.idle());
        QVERIFY2(s.dialogs.questions.last().text.endsWith(
                     "(centre 1, du 02/03/2026 au 08/03/2026, 1 copie à partir du 09/03/2026) ?"),
                 qPrintable(s.dialogs.questions.last().text));
    }

    // An entry being changed on another workstation makes the undo fail: it is
    // rolled back, says why, and can be tried again.
    void aFailedUndoIsRolledBackAndCanBeTriedAgain()
    {
        StartedWindow s("copy_undo_locked", {}, kToday);
        const WindowControls& c = s.controls;
        QVERIFY(copyWeek(s));
        DatabaseSession other(s.db.connectionString);
        other.exec("UPDATE PLANNING SET PLAN_PLACE = PLAN_PLACE WHERE PLAN_ID = 100000502");  // not committed

        s.dialogs.shown.clear();
        c.undoButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.size(), 2);
        QCOMPARE(s.dialogs.shown[1], QString("error: L'annulation a échoué : rien n'a été supprimé.\nDes entrées "
                                             "sont modifiées en ce moment sur un autre poste. Réessayez plus tard."));
        QVERIFY(c.undoButton->isEnabled());
        {
            DatabaseFixture::Reader reader(s.db.connectionString);
            QCOMPARE(reader.rows("SELECT MAX(PLAN_SUPPRIME) FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND "
                                 "199999999"),
                     (Rows{{"0"}}));
        }
        other.transaction->rollback();
        c.undoButton->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie annulée : 4 entrées supprimées."));
    }
};

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
