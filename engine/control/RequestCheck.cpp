/*
 * Checks the centre first, then the dates, and returns the first refusal met or a copy of the
 * request with its centre normalised.
 */
#include "engine/control/RequestCheck.h"

#include "engine/texts/RunTexts.h"

#include <QRegularExpression>
#include <cstdint>
#include <limits>

CheckedRequest checkRequest(const duplication::CopyRequest& typed)
{
    const auto refused = [](const QString& text) {
        return CheckedRequest{std::nullopt, {Failure::Display::ApplicationError, text, false, {}}};
    };
    const QString centre = QString::fromStdString(typed.centre).trimmed();
    if (centre.isEmpty())
        return refused(RunTexts::chooseACentre());
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,10}$"));
    bool fits = false;
    const qlonglong number = centre.toLongLong(&fits);
    // The pattern refuses the sign that toLongLong() would take, and ten digits can still pass 32
    // bits: "0042" becomes 42, "2147483648" is refused.
    if (!decimal.match(centre).hasMatch() || !fits || number > std::numeric_limits<std::int32_t>::max())
        return refused(RunTexts::copyTexts().failed + QLatin1Char('\n') +
                       RunTexts::notACentre(QString::fromStdString(typed.centre)));
    duplication::CopyRequest request = typed;
    request.centre = QString::number(number).toStdString();
    const db::CalendarDate lastDay{9999, 12, 31};
    // Each end is compared less one day, so an end one day after 31/12/9999 still passes.
    if (lastDay < request.sourceEnd().plusDays(-1) || lastDay < request.destinationEnd().plusDays(-1))
        return refused(RunTexts::copyTexts().failed + QLatin1Char('\n') + RunTexts::endsAfterLastDay());
    return {request, {}};
}
