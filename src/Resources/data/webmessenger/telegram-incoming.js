const rows = tgRows();
const seen = tgSeen();
const changed = rows.filter(function (row) { return row.text && row.text !== seen[row.title]; });
const pick = changed.find(function (row) { return row.unread; }) || changed[0] || null;
for (const row of rows) seen[row.title] = row.text;
return pick ? { title: pick.title, text: pick.text } : null;
