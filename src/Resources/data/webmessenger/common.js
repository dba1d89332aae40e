// Shared helpers, prepended to every page script of both services.
const norm = function (s) {
    return String(s == null ? '' : s)
        .replace(/[\u200E\u200F\u202A-\u202E\u2066-\u2069\uFE0E\uFE0F]/g, '')
        .replace(/\s+/g, ' ')
        .trim();
};
const digitsOf = function (s) { return String(s == null ? '' : s).replace(/\D/g, ''); };
const sleep = function (ms) { return new Promise(function (r) { setTimeout(r, ms); }); };
const waitUntil = async function (check, limit) {
    const start = Date.now();
    for (;;) {
        let value = null;
        try { value = check(); } catch (e) { value = null; }
        if (value) return value;
        if (Date.now() - start >= limit) return null;
        await sleep(80);
    }
};
const mouseOn = function (target) {
    for (const type of ['mousedown', 'mouseup', 'click'])
        target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, view: window }));
};
const typeInto = function (field, text) {
    field.focus();
    document.execCommand('insertText', false, text);
};
const pressEnter = function (field) {
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', keyCode: 13, which: 13, bubbles: true, cancelable: true }));
};
const fieldText = function (field) {
    return norm(field.tagName === 'INPUT' || field.tagName === 'TEXTAREA' ? field.value : field.textContent);
};
