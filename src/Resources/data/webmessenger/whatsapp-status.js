let api = false;
let me = null;
let chatCount = 0;
try {
    if (typeof window.require === 'function') {
        const user = waModule('WAWebUserPrefsMeUser');
        const col = waModule('WAWebCollections');
        api = !!(col && col.Chat && typeof col.Chat.getModelsArray === 'function');
        if (user) {
            for (const f of ['getMaybeMeUser', 'getMaybeMePnUser', 'getMaybeMeLidUser']) {
                if (typeof user[f] === 'function') {
                    const v = user[f]();
                    if (v) { me = v; break; }
                }
            }
        }
        if (api) chatCount = (col.Chat.getModelsArray() || []).length;
    }
} catch (e) {
}
if (me && api && chatCount > 0) return { state: 'ready', api: true };
if (document.querySelector('#pane-side, #side, [data-testid="chat-list"], [aria-label="Chat list"], [aria-label="Elenco delle chat"]'))
    return { state: 'ready', api: api };
if (me) return { state: 'loading' };
if (document.querySelector('progress, [role="progressbar"]')) return { state: 'loading' };
const qr = document.querySelector('div[data-ref] canvas, canvas[aria-label]');
if (qr) {
    const b = qr.getBoundingClientRect();
    const rect = { x: b.x, y: b.y, w: b.width, h: b.height };
    try {
        return { state: 'qr', image: qr.toDataURL('image/png'), rect: rect };
    } catch (e) {
        return { state: 'qr', rect: rect };
    }
}
return { state: 'loading' };
