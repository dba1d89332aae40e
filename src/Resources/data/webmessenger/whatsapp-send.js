let reason = '';
const found = waFindChat(name, phone);
if (found.reason === 'chat-ambiguous') return { step: 'chat-ambiguous', detail: 'interno' };
if (found.chat) {
    const sendFn = waModuleWith('WAWebSendTextMsgChatAction', 'SendTextMsg', 'sendTextMsgToChat');
    if (!sendFn) {
        reason = 'interno: funzione di invio non trovata';
    } else {
        const want = norm(text);
        const mine = function () {
            return waMessages(found.chat).filter(function (m) { return waFromMe(m) && norm(m.body) === want; }).length;
        };
        const before = mine();
        let error = null;
        try {
            await sendFn(found.chat, text, {});
        } catch (e) {
            error = String(e && e.message ? e.message : e).slice(0, 80);
        }
        const seen = await waitUntil(function () { return mine() > before; }, 2500);
        if (seen) return { step: 'sent', detail: 'interno' };
        if (!error) return { step: 'unconfirmed', detail: 'interno, messaggio non visto nella chat' };
        reason = 'interno: ' + error;
    }
} else {
    reason = 'interno: ' + found.reason;
}
const opened = await waOpenChat(name, phone);
if (!opened.open) return waWithReason(opened, reason);
const field = await waitUntil(function () { return document.querySelector('#main footer [contenteditable="true"]'); }, 3000);
if (!field) return waWithReason({ step: 'composer-missing' }, reason);
if (fieldText(field)) return waWithReason({ step: 'draft-present' }, reason);
typeInto(field, text);
const probe = norm(text).slice(0, 16);
if (!(await waitUntil(function () { return fieldText(field).indexOf(probe) >= 0; }, 1500)))
    return waWithReason({ step: 'type-failed' }, reason);
if (!opened.isOpen()) return waWithReason({ step: 'typed', detail: 'chat cambiata, testo lasciato nel campo' }, reason);
const icon = document.querySelector('#main footer [data-icon*="send"], #main [data-icon*="send"]');
const button = (icon && icon.closest('button, [role="button"]'))
    || document.querySelector('#main footer button[aria-label*="Send"], #main footer button[aria-label*="Invia"]');
if (button) button.click(); else pressEnter(field);
const how = button ? 'pulsante' : 'tasto Invio';
if (await waitUntil(function () { return !fieldText(field); }, 3000)) return waWithReason({ step: 'sent', detail: how }, reason);
return waWithReason({ step: 'unconfirmed', detail: 'il campo non si è svuotato' }, reason);
