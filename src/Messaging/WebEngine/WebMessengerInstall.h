#pragma once

class MessengerPageMaker;

// The web messenger sessions' pages on Qt WebEngine, made once; nullptr when the engine would be
// refused (then the sessions stay off).
MessengerPageMaker *webEngineMessengerPages();
