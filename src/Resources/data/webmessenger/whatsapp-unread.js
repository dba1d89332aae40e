const col = waCollections();
if (col) {
    try {
        const titles = [];
        for (const c of col.Chat.getModelsArray() || []) {
            if (!(Number(c.unreadCount || 0) > 0 || c.markedUnread)) continue;
            const ct = c.contact || {};
            const title = [c.formattedTitle, c.name, ct.name, ct.pushname].find(function (t) { return t; });
            if (title) titles.push(String(title));
        }
        return titles;
    } catch (e) {
    }
}
const pane = document.querySelector('#pane-side');
if (!pane) return null;
const titles = [];
for (const row of pane.querySelectorAll('[role="listitem"], [role="row"]')) {
    if (!row.querySelector('span[aria-label*="unread" i], span[aria-label*="non lett" i]')) continue;
    const span = row.querySelector('span[title]');
    const title = span ? span.getAttribute('title') : '';
    if (title) titles.push(title);
}
return titles;
