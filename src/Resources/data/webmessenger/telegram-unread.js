const rows = document.querySelectorAll(tgRowSelector);
if (!rows.length) return null;
const titles = [];
for (const row of rows) {
    if (!row.querySelector('.dialog-subtitle-badge-unread, .badge-unread, .ChatBadge.unread, .ChatBadge:not(.muted):not(.pinned)')) continue;
    const t = row.querySelector(tgTitleSelector);
    const title = t ? t.textContent : '';
    if (title) titles.push(title);
}
return titles;
