const password = document.querySelector('input[type="password"]');
if (password && password.offsetParent !== null) return { state: 'password' };
if (document.querySelector('.chatlist-container, .chatlist, #LeftColumn .chat-list, .chat-list')) return { state: 'ready' };
const qr = document.querySelector('.qr-container canvas, .auth-image canvas, .page-signQR canvas, .qr-container svg, .auth-image svg, .page-signQR svg')
    || document.querySelector('canvas');
if (qr) {
    const b = qr.getBoundingClientRect();
    const rect = { x: b.x, y: b.y, w: b.width, h: b.height };
    if (qr.tagName.toLowerCase() === 'canvas') {
        try {
            return { state: 'qr', image: qr.toDataURL('image/png'), rect: rect };
        } catch (e) {
        }
    }
    return { state: 'qr', rect: rect };
}
return { state: 'loading' };
