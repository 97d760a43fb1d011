-- Sent as the tool's own procedures send it.
/* copiesLeavingHolidays.sql */
