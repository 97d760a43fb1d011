// What a failed connection tells a site to change, for the refusals no
// loopback server can give (the others are tried for real by check_tests).
#include "engine/watch/ProgressEstimate.h"
#include "engine/settings/ToolConnection.h"

#include <gtest/gtest.h>

#include <ibase.h>

namespace {

TEST(ConnectionFix, EachCodeSaysWhatToChange)
{
    ConnectionSettings settings;
    settings.server.host = "serveur-planning";
    settings.server.port = 3051;
    settings.server.alias = "Q7";
    settings.settingsFile = "/etc/xdg/duplication-semaine/oltrixq7.conf";
    settings.passwordFile = "/etc/xdg/duplication-semaine/oltrixq7.pwd";
    const struct {
        std::vector<long> codes;
        std::string fix;
    } cases[] = {
        {{isc_network_error, isc_net_lookup_err},
         "Aucun ordinateur ne porte le nom « serveur-planning » : vérifiez la clé IpServeur dans "
         "« /etc/xdg/duplication-semaine/oltrixq7.conf »."},
        {{isc_no_priv},
         "Le serveur refuse à l'utilisateur un droit dont l'outil a besoin (voyez les détails) : un administrateur "
         "de la base doit le lui accorder."},
        {{isc_wrong_ods},
         "La base « Q7 » a été faite par une autre version de Firebird que celle du serveur : elle "
         "doit être restaurée sur ce serveur (gbak) avant de servir."},
        {{isc_login},
         "Le mot de passe de « /etc/xdg/duplication-semaine/oltrixq7.pwd » est refusé par le serveur : "
         "refaites ce fichier avec duplication-semaine-password."},
        {{isc_random}, "Le serveur a refusé la connexion (voyez les détails)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(connectionFix(db::ServerError("message", c.codes), settings), c.fix);
    // The defaults are said as such; a silent server first of all.
    settings.settingsFile.clear();
    EXPECT_EQ(connectionFix(db::ServerError("message", {isc_network_error}), settings, 15),
              "Le serveur n'a pas répondu en 15 secondes. À serveur-planning, port 3051, un programme accepte la "
              "connexion sans répondre : vérifiez les clés IpServeur et PortDonnee (valeurs par défaut : aucun "
              "fichier oltrixq7.conf n'a été trouvé).");
}

// The progress is full once every row is written, never past it, never
// back; the time left waits until the pace rests on two seconds and a
// twentieth of the work.
TEST(ProgressEstimate, FullOnceWrittenAndPacedOnEnoughWork)
{
    using Clock = ProgressEstimate::Clock;
    const Clock::time_point start{};
    const auto at = [&](double seconds) {
        return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    ProgressEstimate estimate(1000, start);
    EXPECT_EQ(estimate.read(10, at(1)).secondsLeft, -1);
    EXPECT_EQ(estimate.read(40, at(3.5)).secondsLeft, -1) << "a thirty-third of the work: no pace yet";
    const Progress paced = estimate.read(110, at(4));
    EXPECT_EQ(paced.done, 110);
    EXPECT_EQ(paced.secondsLeft, 27);  // 100 rows in 3 s, 890 to go
    EXPECT_EQ(estimate.read(90, at(5)).done, 110) << "never back";
    const Progress written = estimate.read(1200, at(9));
    EXPECT_EQ(written.done, 1000);
    EXPECT_EQ(written.secondsLeft, -1);
    EXPECT_EQ(estimate.finished().done, 1000);
}

}  // namespace
