// Telegram's chat rows, prepended to the Telegram scripts.
const tgRowSelector = '#column-left .chatlist-chat, .chatlist .chatlist-chat, #LeftColumn .ListItem.Chat';
const tgTitleSelector = '.peer-title, .fullName, h3';
const tgRows = function () {
    const rows = [];
    for (const el of document.querySelectorAll(tgRowSelector)) {
        const t = el.querySelector(tgTitleSelector);
        const s = el.querySelector('.row-subtitle, .dialog-subtitle .user-last-message, .dialog-subtitle, .last-message, .subtitle');
        const title = norm(t ? t.textContent : '');
        if (!title) continue;
        rows.push({
            title: title,
            text: norm(s ? s.textContent : ''),
            unread: !!el.querySelector('.dialog-subtitle-badge-unread, .badge-unread, .ChatBadge.unread, .ChatBadge:not(.muted)')
        });
    }
    return rows;
};
const tgSeen = function () {
    if (!window.__kvSeen || typeof window.__kvSeen !== 'object') window.__kvSeen = {};
    return window.__kvSeen;
};
