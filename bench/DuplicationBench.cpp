// How the duplication procedure compares with the plainest way of inserting
// the same rows, and with copying pass by pass. Prints ratios.
#include "DatabaseFixture.h"
#include "ProcedureInstaller.h"
#include "ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 4000;   // entries of the source centre over four weeks
constexpr int kCopies = 3;
constexpr int kRepeats = 5;

const char* kColumns =
    "PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, PLAN_PLACE, PLAN_IDPSER, "
    "PLAN_FORCE, PLAN_PLACE_SAISIE, PLAN_IDCOAC, PLAN_CREATION_IDCTR";

std::string copySelect(const std::string& shift)
{
    return "SELECT NEXT VALUE FOR IDGENERIQUE, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, DATEADD(" + shift +
           " DAY TO PLAN_DEBUT), DATEADD(" + shift +
           " DAY TO PLAN_FIN), PLAN_NOTES, PLAN_PLACE, PLAN_IDPSER, PLAN_FORCE, PLAN_PLACE_SAISIE, PLAN_IDCOAC, 1 "
           "FROM PLANNING WHERE PLAN_SUPPRIME = 0 AND PLAN_DEBUT >= DATE '2026-03-02' AND PLAN_DEBUT < DATE "
           "'2026-03-30' AND PLAN_CREATION_IDCTR = 2";
}

double medianMs(testsupport::DatabaseFixture& f, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        f.transaction->start();
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto end = std::chrono::steady_clock::now();
        f.transaction->rollback();  // the same rows every time
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    testsupport::DatabaseFixture f("bench_duplication");
    f.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
    f.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (2, 200000000)");
    f.exec("SET GENERATOR IDGENERIQUE TO 100000000");
    f.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kRows) +
           ") DO BEGIN INSERT INTO PLANNING (PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, "
           "PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (200000000 + :I, MOD(:I, 50), MOD(:I, 200), "
           "DATEADD(MOD(:I, 28) DAY TO TIMESTAMP '2026-03-02 08:00'), DATEADD(MOD(:I, 28) DAY TO TIMESTAMP "
           "'2026-03-02 12:00'), 'Entrée n° ' || :I, 2, IIF(MOD(:I, 10) = 0, 1, 0)); I = I + 1; END END");
    f.commit();
    duplication::ScriptRunner runner(*f.transaction, duplication::procedureScript());
    duplication::installDuplicationProcedure(*f.transaction, runner, *f.query);
    f.commit();

    const double procedure = medianMs(f, [&] {
        db::executeImmediate(*f.transaction,
                             "EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(2, DATE '2026-03-02', 4, DATE '2026-04-06', " +
                                 std::to_string(kCopies) + ")");
    });
    const double plain = medianMs(f, [&] {
        for (int k = 0; k < kCopies; ++k)
            db::executeImmediate(*f.transaction, std::string("INSERT INTO PLANNING (") + kColumns + ") " +
                                                     copySelect(std::to_string(35 + 28 * k)));
    });
    const double passes = medianMs(f, [&] {
        db::executeImmediate(*f.transaction,
                             std::string("EXECUTE BLOCK AS DECLARE K INTEGER = 0; BEGIN WHILE (K < ") +
                                 std::to_string(kCopies) + ") DO BEGIN INSERT INTO PLANNING (" + kColumns + ") " +
                                 copySelect("(35 + 28 * :K)") + "; K = K + 1; END END");
    });

    const int copied = (kRows - kRows / 10) * kCopies;
    std::printf("rows copied per run: %d\n", copied);
    std::printf("procedure: %.1f ms, plain INSERT ... SELECT per copy: %.1f ms, pass by pass: %.1f ms\n",
                procedure, plain, passes);
    std::printf("ratio procedure / plain insert: %.2f\n", procedure / plain);
    std::printf("ratio procedure / pass by pass: %.2f\n", procedure / passes);
    return 0;
}
