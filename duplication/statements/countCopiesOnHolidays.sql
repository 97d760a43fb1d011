-- Sent as the tool's own procedures send it.
/* copiesOnHolidaysCounted.sql */
