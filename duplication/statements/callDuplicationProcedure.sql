execute procedure plg_dupliquer_semaine(:centre,:date1,:nbsem,:date2,:nbcop)
