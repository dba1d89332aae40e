// WhatsApp's internal modules and row presses, prepended to the WhatsApp scripts.
const waPress = function (el) {
    mouseOn(el.closest('[role="listitem"], [role="row"], [role="gridcell"], [tabindex]') || el);
};
const waModule = function (id) {
    try { return typeof window.require === 'function' ? window.require(id) : null; } catch (e) { return null; }
};
const waCollections = function () {
    const c = waModule('WAWebCollections');
    return c && c.Chat && typeof c.Chat.getModelsArray === 'function' ? c : null;
};
const waModuleWith = function (id, part, fn) {
    const direct = waModule(id);
    if (direct && typeof direct[fn] === 'function') return direct[fn];
    try {
        const debug = waModule('__debug');
        const map = debug && debug.modulesMap ? debug.modulesMap : {};
        for (const key of Object.keys(map)) {
            if (!key.startsWith('WAWeb') || key.indexOf(part) < 0) continue;
            const m = waModule(key);
            if (m && typeof m[fn] === 'function') return m[fn];
        }
    } catch (e) {
    }
    return null;
};
const waChatTitles = function (c) {
    const ct = c.contact || {};
    return [c.formattedTitle, c.name, ct.name, ct.formattedName, ct.pushname, ct.verifiedName].map(norm).filter(Boolean);
};
const waChatNumbers = function (c) {
    const ct = c.contact || {};
    return [c.id && c.id.user, ct.phoneNumber && ct.phoneNumber.user, ct.userid].map(digitsOf).filter(function (d) { return d.length >= 8; });
};
const waFindChat = function (name, phone) {
    const col = waCollections();
    if (!col) return { reason: 'api-missing' };
    let chats = [];
    try { chats = col.Chat.getModelsArray() || []; } catch (e) { return { reason: 'api-missing' }; }
    const want = norm(name);
    let found = want ? chats.filter(function (c) { return waChatTitles(c).includes(want); }) : [];
    const byNumber = function (d) { return chats.filter(function (c) { return waChatNumbers(c).includes(d); }); };
    if (!found.length && digitsOf(phone).length >= 8) found = byNumber(digitsOf(phone));
    if (!found.length && want && /^[+\d\s().\-]+$/.test(want) && digitsOf(want).length >= 8) found = byNumber(digitsOf(want));
    const ids = new Set(found.map(function (c) { return c.id ? (c.id._serialized || c.id) : c; }));
    if (ids.size === 0) return { reason: 'chat-not-found' };
    if (ids.size > 1) return { reason: 'chat-ambiguous' };
    return { chat: found[0] };
};
const waMessages = function (chat) {
    try {
        const msgs = chat.msgs;
        return (msgs && typeof msgs.getModelsArray === 'function' ? msgs.getModelsArray() : []) || [];
    } catch (e) {
        return [];
    }
};
const waFromMe = function (m) { return !!((m.id && m.id.fromMe) || m.fromMe); };
// The page phase: finds and opens the chat, as a person would. Answers null when it is open,
// else the answer to give.
const waOpenChat = async function (name, phone) {
    const wanted = norm(name);
    const matches = function (v) {
        if (norm(v) && norm(v) === wanted) return true;
        const d = digitsOf(v);
        return !!phone && d.length >= 8 && d === digitsOf(phone);
    };
    const openName = function () {
        const header = document.querySelector('#main header');
        if (!header) return null;
        const titled = header.querySelector('span[title], div[title]');
        if (titled) return norm(titled.getAttribute('title'));
        const auto = header.querySelector('span[dir="auto"]');
        return auto ? norm(auto.textContent) : null;
    };
    const isOpen = function () { const n = openName(); return n != null && matches(n); };
    if (isOpen()) return { open: true, isOpen: isOpen };
    const rows = function () {
        return Array.from(document.querySelectorAll('#pane-side span[title], #side span[title]'))
            .filter(function (s) { return matches(s.getAttribute('title')); });
    };
    let found = rows();
    if (!found.length) {
        const search = document.querySelector('#side [contenteditable="true"], #side input[type="text"], #side input');
        if (!search) return { step: 'search-missing' };
        const fill = function (value) {
            search.focus();
            document.execCommand('selectAll', false, null);
            document.execCommand('insertText', false, value);
            if (search.tagName === 'INPUT') search.dispatchEvent(new Event('input', { bubbles: true }));
        };
        fill(wanted || phone);
        found = (await waitUntil(function () { const r = rows(); return r.length ? r : null; }, 4000)) || [];
        if (!found.length && phone) {
            fill(phone);
            found = (await waitUntil(function () { const r = rows(); return r.length ? r : null; }, 4000)) || [];
        }
    }
    const identities = new Set(found.map(function (r) { return r.closest('[role="listitem"], [role="row"]') || r; }));
    if (identities.size === 0) return { step: 'chat-not-found' };
    if (identities.size > 1) return { step: 'chat-ambiguous', detail: String(identities.size) };
    waPress(found[0]);
    if (!(await waitUntil(isOpen, 4000))) return { step: 'wrong-chat', detail: 'intestazione diversa' };
    return { open: true, isOpen: isOpen };
};
const waWithReason = function (answer, reason) {
    const out = { step: answer.step };
    const detail = answer.detail || '';
    out.detail = reason ? (detail ? detail + ' · ' + reason : reason) : detail;
    if (!out.detail) delete out.detail;
    return out;
};
