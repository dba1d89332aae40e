// The hidden page must believe it is in front: web apps pause their sync when hidden.
(function () {
    try {
        Object.defineProperty(Document.prototype, 'visibilityState', { configurable: true, get: function () { return 'visible'; } });
        Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: function () { return false; } });
        Document.prototype.hasFocus = function () { return true; };
    } catch (e) {
    }
})();
