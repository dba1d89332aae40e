const rows = tgRows();
const seen = tgSeen();
for (const row of rows) seen[row.title] = row.text;
return rows.length;
