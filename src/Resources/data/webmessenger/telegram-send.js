const wanted = norm(name);
const left = document.querySelector('#column-left, #LeftColumn') || document.body;
const centre = document.querySelector('#column-center, #MiddleColumn') || document.body;
const openName = function () {
    const el = centre.querySelector('.chat-info .peer-title, .ChatInfo .fullName, .ChatInfo h3, .sidebar-header .peer-title');
    return el ? norm(el.textContent) : null;
};
const isOpen = function () { return openName() === wanted; };
if (!isOpen()) {
    const rows = function () {
        return Array.from(left.querySelectorAll('.peer-title, .fullName, h3'))
            .filter(function (t) { return norm(t.textContent) === wanted; })
            .map(function (t) { return t.closest('a.chatlist-chat, .chatlist-chat, .ListItem, [data-peer-id], a, [role="button"]') || t; });
    };
    let found = rows();
    if (!found.length) {
        const search = left.querySelector('.input-search input, #telegram-search-input, input[type="text"]');
        if (!search) return { step: 'search-missing' };
        search.focus();
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(search, wanted);
        search.dispatchEvent(new Event('input', { bubbles: true }));
        found = (await waitUntil(function () { const r = rows(); return r.length ? r : null; }, 4000)) || [];
    }
    const identities = new Set(found.map(function (r) { return r.getAttribute('data-peer-id') || r.getAttribute('href') || r; }));
    if (identities.size === 0) return { step: 'chat-not-found' };
    if (identities.size > 1) return { step: 'chat-ambiguous', detail: String(identities.size) };
    mouseOn(found[0]);
    if (!(await waitUntil(isOpen, 4000))) return { step: 'wrong-chat', detail: 'intestazione diversa' };
}
const field = await waitUntil(function () {
    return Array.from(centre.querySelectorAll('[contenteditable="true"]'))
        .find(function (f) { return String(f.className).indexOf('fake') < 0; });
}, 3000);
if (!field) return { step: 'composer-missing' };
if (fieldText(field)) return { step: 'draft-present' };
typeInto(field, text);
const probe = norm(text).slice(0, 16);
if (!(await waitUntil(function () { return fieldText(field).indexOf(probe) >= 0; }, 1500))) return { step: 'type-failed' };
if (!isOpen()) return { step: 'typed', detail: 'chat cambiata, testo lasciato nel campo' };
const button = centre.querySelector('button.btn-send, button.send, .Button.send, button[aria-label*="Send" i], button[aria-label*="Invia" i]');
if (button) mouseOn(button); else pressEnter(field);
const how = button ? 'pulsante' : 'tasto Invio';
if (await waitUntil(function () { return !fieldText(field); }, 3000)) return { step: 'sent', detail: how };
return { step: 'unconfirmed', detail: 'il campo non si è svuotato' };
