let reason = '';
const found = waFindChat(name, phone);
if (found.reason === 'chat-ambiguous') return { step: 'chat-ambiguous', detail: 'interno' };
if (found.chat) {
    const reactFn = waModuleWith('WAWebSendReactionMsgAction', 'SendReaction', 'sendReactionToMsg');
    const kinds = ['chat', 'image', 'video', 'ptt', 'audio', 'sticker', 'document', 'location', 'vcard', 'multi_vcard', 'ptv', 'poll_creation'];
    const received = waMessages(found.chat).filter(function (m) { return !waFromMe(m) && !m.isNotification && kinds.includes(m.type); });
    const target = received.length ? received[received.length - 1] : null;
    if (!reactFn) {
        reason = 'interno: funzione di reazione non trovata';
    } else if (!target) {
        reason = 'interno: nessun messaggio ricevuto caricato';
    } else {
        try {
            await reactFn(target, emoji);
            return { step: 'sent', detail: 'interno' };
        } catch (e) {
            reason = 'interno: ' + String(e && e.message ? e.message : e).slice(0, 80);
        }
    }
} else {
    reason = 'interno: ' + found.reason;
}
const opened = await waOpenChat(name, phone);
if (!opened.open) return waWithReason(opened, reason);
const incoming = document.querySelectorAll('#main .message-in');
const message = incoming.length ? incoming[incoming.length - 1] : null;
if (!message) return waWithReason({ step: 'message-missing' }, reason);
const row = message.closest('[role="row"]') || message;
const carries = function () {
    return Array.from(row.querySelectorAll('img[alt], [aria-label]')).some(function (el) {
        const label = el.getAttribute('alt') || el.getAttribute('aria-label') || '';
        return label.indexOf(emoji) >= 0;
    });
};
if (carries()) return waWithReason({ step: 'sent', detail: 'già presente' }, reason);
const hovered = [row, message].concat(Array.from(message.querySelectorAll('*'))).slice(0, 40);
for (const type of ['mouseover', 'mouseenter', 'mousemove'])
    for (const el of hovered) el.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, view: window }));
const reactSelector = '[data-icon*="react" i], [aria-label*="reazion" i], [aria-label*="Reagisci" i], [aria-label*="React" i]';
const reactButton = await waitUntil(function () {
    const el = row.querySelector(reactSelector) || document.querySelector('#main ' + reactSelector.split(', ').join(', #main '));
    return el ? (el.closest('button, [role="button"]') || el) : null;
}, 2000);
if (!reactButton) return waWithReason({ step: 'react-button-missing' }, reason);
waPress(reactButton);
const choice = await waitUntil(function () {
    const all = document.querySelectorAll('[role="dialog"] *, [data-animate-dropdown-item] *, ul[role="listbox"] *, div[role="application"] *, span, img, button');
    for (const el of all) {
        const labelled = [el.getAttribute('aria-label'), el.getAttribute('alt'), el.getAttribute('data-emoji')].includes(emoji);
        if (labelled || (el.children.length === 0 && norm(el.textContent) === emoji))
            return el.closest('button, [role="button"], [role="option"], li') || el;
    }
    return null;
}, 2500);
if (!choice) return waWithReason({ step: 'emoji-missing' }, reason);
waPress(choice);
if (await waitUntil(carries, 2500)) return waWithReason({ step: 'sent', detail: 'reazione vista' }, reason);
return waWithReason({ step: 'unconfirmed', detail: 'reazione non vista sul messaggio' }, reason);
