<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="it">
<context>
    <name>AIAskCard</name>
    <message>
        <source>Nel terminale</source>
        <translation>In the terminal</translation>
    </message>
    <message>
        <source>Nega</source>
        <translation>Deny</translation>
    </message>
    <message>
        <source>Consenti</source>
        <translation>Allow</translation>
    </message>
    <message>
        <source>Mostra domanda</source>
        <translation>Show question</translation>
    </message>
    <message>
        <source>Apri</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Chiede il permesso</source>
        <translation>Asks for permission</translation>
    </message>
</context>
<context>
    <name>AIAskCenter</name>
    <message>
        <source>Non riesco ad aprire la porta locale per Claude Code.</source>
        <translation>Can&apos;t open the local port for Claude Code.</translation>
    </message>
    <message>
        <source>Claude Code ha una domanda</source>
        <translation>Claude Code has a question</translation>
    </message>
    <message>
        <source>Ha una domanda per te.</source>
        <translation>Has a question for you.</translation>
    </message>
    <message>
        <source>Claude Code chiede il permesso</source>
        <translation>Claude Code asks for permission</translation>
    </message>
    <message>
        <source>Claude Code ha bisogno di te</source>
        <translation>Claude Code needs you</translation>
    </message>
    <message>
        <source>Claude Code ti sta aspettando</source>
        <translation>Claude Code is waiting for you</translation>
    </message>
    <message>
        <source>Aspetta una tua risposta.</source>
        <translation>Waiting for your answer.</translation>
    </message>
</context>
<context>
    <name>AILimitColumn</name>
    <message>
        <source>Reset sessione in </source>
        <translation>Session resets in </translation>
    </message>
    <message>
        <source>Reset settimanale in </source>
        <translation>Weekly reset in </translation>
    </message>
    <message>
        <source>Reset %1 in</source>
        <translation>%1 reset in</translation>
    </message>
</context>
<context>
    <name>AILoginWindow</name>
    <message>
        <source>Accedi a %1 · Quillanthor</source>
        <translation>Sign in to %1 · Quillanthor</translation>
    </message>
</context>
<context>
    <name>AIQuestionOtherRow</name>
    <message>
        <source>Altro…</source>
        <translation>Other…</translation>
    </message>
</context>
<context>
    <name>AIQuestionPanel</name>
    <message>
        <source>Richiudi</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>Nel terminale</source>
        <translation>In the terminal</translation>
    </message>
    <message>
        <source>Lascia la domanda al terminale</source>
        <translation>Answer in the terminal</translation>
    </message>
    <message>
        <source>Scrivi la tua risposta…</source>
        <translation>Write your answer…</translation>
    </message>
    <message>
        <source>Altro…</source>
        <translation>Other…</translation>
    </message>
</context>
<context>
    <name>AISendButton</name>
    <message>
        <source>Invia</source>
        <translation>Send</translation>
    </message>
</context>
<context>
    <name>AITool</name>
    <message>
        <source>Limiti, avvisi e notifiche.</source>
        <translation>Limits, alerts and notifications.</translation>
    </message>
    <message>
        <source>Limiti di Codex, avvisi e notifiche.</source>
        <translation>Codex limits, alerts and notifications.</translation>
    </message>
</context>
<context>
    <name>AIToolCard</name>
    <message>
        <source>Copia diagnostica</source>
        <translation>Copy diagnostics</translation>
    </message>
    <message>
        <source>Avvisi vicino al limite</source>
        <translation>Alerts near the limit</translation>
    </message>
    <message>
        <source>Al 90%, al 100% e quando si azzera.</source>
        <translation>At 90%, at 100% and when it resets.</translation>
    </message>
    <message>
        <source>Richieste di Claude Code</source>
        <translation>Claude Code requests</translation>
    </message>
    <message>
        <source>Mostrale nel notch.</source>
        <translation>Show them in the notch.</translation>
    </message>
    <message>
        <source>Scollega</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Collega</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Non riesco a leggere i limiti.</source>
        <translation>Can&apos;t read the limits.</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Accedi a %1</source>
        <translation>Sign in to %1</translation>
    </message>
    <message>
        <source>Notifiche di %1</source>
        <translation>%1 notifications</translation>
    </message>
    <message>
        <source>Permessi e domande di Claude Code, con risposta direttamente dal notch.</source>
        <translation>Claude Code permissions and questions, answered right from the notch.</translation>
    </message>
</context>
<context>
    <name>AIUsageCard</name>
    <message>
        <source>Consumi</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>Corrente</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Settimanale</source>
        <translation>Weekly</translation>
    </message>
</context>
<context>
    <name>AIUsageCardInfo</name>
    <message>
        <source>Limite sessione ripristinato</source>
        <translation>Session limit reset</translation>
    </message>
    <message>
        <source>Limite settimanale ripristinato</source>
        <translation>Weekly limit reset</translation>
    </message>
    <message>
        <source>del modello</source>
        <translation>of the model</translation>
    </message>
    <message>
        <source>Limite %1 ripristinato</source>
        <translation>%1 limit reset</translation>
    </message>
</context>
<context>
    <name>AIUsageCards</name>
    <message>
        <source>Consumi</source>
        <translation>Usage</translation>
    </message>
</context>
<context>
    <name>AIUsageError</name>
    <message>
        <source>errore HTTP %1</source>
        <translation>HTTP error %1</translation>
    </message>
    <message>
        <source>accesso non trovato</source>
        <translation>sign-in not found</translation>
    </message>
    <message>
        <source>permesso del Portachiavi negato</source>
        <translation>keychain access denied</translation>
    </message>
    <message>
        <source>accesso scaduto</source>
        <translation>sign-in expired</translation>
    </message>
    <message>
        <source>serve l&apos;accesso</source>
        <translation>sign-in needed</translation>
    </message>
    <message>
        <source>troppe richieste, riprovo tra qualche minuto</source>
        <translation>too many requests, retrying in a few minutes</translation>
    </message>
    <message>
        <source>richiesta bloccata dal sito</source>
        <translation>request blocked by the site</translation>
    </message>
    <message>
        <source>risposta non riconosciuta</source>
        <translation>unrecognised answer</translation>
    </message>
</context>
<context>
    <name>AIUsageLimit</name>
    <message>
        <source>Corrente</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Settimanale</source>
        <translation>Weekly</translation>
    </message>
</context>
<context>
    <name>AIUsageSnapshot</name>
    <message>
        <source>Prova</source>
        <translation>Test</translation>
    </message>
</context>
<context>
    <name>AIUsageTexts</name>
    <message>
        <source>Tramite %1.</source>
        <translation>Via %1.</translation>
    </message>
    <message>
        <source>&apos;domani&apos; HH:mm</source>
        <translation>&apos;tomorrow&apos; HH:mm</translation>
    </message>
    <message>
        <source>%1g %2</source>
        <translation>%1d %2</translation>
    </message>
    <message>
        <source>%1g %2h</source>
        <translation>%1d %2h</translation>
    </message>
    <message>
        <source>Clicca per collegare il tuo account</source>
        <translation>Click to connect your account</translation>
    </message>
    <message>
        <source>Sto leggendo i consumi…</source>
        <translation>Reading usage…</translation>
    </message>
    <message>
        <source>Non riesco a leggere i consumi</source>
        <translation>Can&apos;t read usage</translation>
    </message>
    <message>
        <source>Collegato.</source>
        <translation>Connected.</translation>
    </message>
    <message>
        <source>Accedi per vedere i limiti.</source>
        <translation>Sign in to see the limits.</translation>
    </message>
    <message>
        <source>Non riesco a leggere i limiti.</source>
        <translation>Can&apos;t read the limits.</translation>
    </message>
</context>
<context>
    <name>AIWebSession</name>
    <message>
        <source>Non serve la password: inserisci l&apos;email e ti arriva un codice.</source>
        <translation>No password needed: enter your email and you&apos;ll get a code.</translation>
    </message>
    <message>
        <source>Le password salvate non si compilano qui: copiala dall&apos;app Password e incollala.</source>
        <translation>Saved passwords aren&apos;t filled in here: copy it from your password manager and paste it.</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>Come il sistema</source>
        <translation>Same as system</translation>
    </message>
    <message>
        <source>Français</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Español</source>
        <translation>Español</translation>
    </message>
</context>
<context>
    <name>AppMessageReader</name>
    <message>
        <source>(senza oggetto)</source>
        <translation>(no subject)</translation>
    </message>
    <message>
        <source>📷 Foto</source>
        <translation>📷 Photo</translation>
    </message>
    <message>
        <source>🎥 Video</source>
        <translation>🎥 Video</translation>
    </message>
    <message>
        <source>🎤 Messaggio vocale</source>
        <translation>🎤 Voice message</translation>
    </message>
    <message>
        <source>👤 Contatto</source>
        <translation>👤 Contact</translation>
    </message>
    <message>
        <source>📍 Posizione</source>
        <translation>📍 Location</translation>
    </message>
    <message>
        <source>📄 Documento</source>
        <translation>📄 Document</translation>
    </message>
    <message>
        <source>Adesivo</source>
        <translation>Sticker</translation>
    </message>
    <message>
        <source>Nuovo messaggio</source>
        <translation>New message</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>📎 Allegato</source>
        <translation>📎 Attachment</translation>
    </message>
    <message>
        <source>📷 %1 foto</source>
        <translation>📷 %1 photos</translation>
    </message>
</context>
<context>
    <name>AppPriority</name>
    <message>
        <source>Riunione</source>
        <translation>Meeting</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Music</translation>
    </message>
</context>
<context>
    <name>AppSearchRow</name>
    <message>
        <source>Cerca un&apos;app</source>
        <translation>Search for an app</translation>
    </message>
    <message>
        <source>Cancella la ricerca</source>
        <translation>Clear the search</translation>
    </message>
</context>
<context>
    <name>AppearanceSettings</name>
    <message>
        <source>Le animazioni sono spente nelle impostazioni del sistema: &quot;Riduci movimento&quot; resta acceso.</source>
        <translation>Animations are off in the system settings: &quot;Reduce motion&quot; stays on.</translation>
    </message>
    <message>
        <source>Feedback aptico</source>
        <translation>Haptic feedback</translation>
    </message>
    <message>
        <source>Un colpetto sul trackpad mentre usi il notch.</source>
        <translation>A light tap on the trackpad while you use the notch.</translation>
    </message>
    <message>
        <source>Riduci movimento</source>
        <translation>Reduce motion</translation>
    </message>
    <message>
        <source>Niente rimbalzi né effetti elastici nelle animazioni.</source>
        <translation>No bounces or elastic effects in animations.</translation>
    </message>
    <message>
        <source>Notch fisso sul monitor esterno</source>
        <translation>Fixed notch on external monitor</translation>
    </message>
    <message>
        <source>Area di notifica</source>
        <translation>System tray</translation>
    </message>
    <message>
        <source>Accanto alla goccia compare un cerchio con la percentuale. Dal 90% diventa rosso.</source>
        <translation>A circle with the percentage appears next to the drop. From 90% it turns red.</translation>
    </message>
    <message>
        <source>Cosa mostrare</source>
        <translation>What to show</translation>
    </message>
    <message>
        <source>Il limite AI accanto all&apos;icona.</source>
        <translation>The AI limit next to the icon.</translation>
    </message>
    <message>
        <source>Collega</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Indicatore</source>
        <translation>Indicator</translation>
    </message>
    <message>
        <source>Tacche come nel notch, oppure un anello continuo.</source>
        <translation>Ticks like in the notch, or a solid ring.</translation>
    </message>
    <message>
        <source>Sfondo</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Come appare la pillola nella barra.</source>
        <translation>How the pill looks in the bar.</translation>
    </message>
    <message>
        <source>Nessuno</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Collega %1 per vedere la percentuale.</source>
        <translation>Connect %1 to see the percentage.</translation>
    </message>
    <message>
        <source>Anello</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>Tacche</source>
        <translation>Ticks</translation>
    </message>
    <message>
        <source>Fondo scuro</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Fondo opacizzato</source>
        <translation>Frosted</translation>
    </message>
    <message>
        <source>A computer chiuso il notch apparirà sul monitor esterno.</source>
        <translation>Lid closed: the notch shows on the external monitor.</translation>
    </message>
    <message>
        <source>Claude – Sessione corrente</source>
        <translation>Claude – Current session</translation>
    </message>
    <message>
        <source>Claude – Sessione settimanale</source>
        <translation>Claude – Weekly session</translation>
    </message>
    <message>
        <source>Claude – Fable</source>
        <translation>Claude – Fable</translation>
    </message>
    <message>
        <source>ChatGPT – Sessione corrente</source>
        <translation>ChatGPT – Current session</translation>
    </message>
    <message>
        <source>ChatGPT – Sessione settimanale</source>
        <translation>ChatGPT – Weekly session</translation>
    </message>
    <message>
        <source>ChatGPT – Modello</source>
        <translation>ChatGPT – Model</translation>
    </message>
    <message>
        <source>Non disponibile su questo computer.</source>
        <translation>Not available on this computer.</translation>
    </message>
</context>
<context>
    <name>AppleScriptRun</name>
    <message>
        <source>nessuna risposta dopo 10 s</source>
        <translation>no answer after 10 s</translation>
    </message>
</context>
<context>
    <name>BatteryRing</name>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>CallCard</name>
    <message>
        <source>Rifiuta</source>
        <translation>Decline</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Answer</translation>
    </message>
</context>
<context>
    <name>CardCloseButton</name>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CardColors</name>
    <message>
        <source>Sinistro</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Destro</source>
        <translation>Right</translation>
    </message>
</context>
<context>
    <name>CardFactories</name>
    <message>
        <source>AirDrop</source>
        <translation>AirDrop</translation>
    </message>
    <message>
        <source>Aggiornamento software</source>
        <translation>Software update</translation>
    </message>
    <message>
        <source>Elementi in background</source>
        <translation>Background items</translation>
    </message>
    <message>
        <source>1 nuova notifica</source>
        <translation>1 new notification</translation>
    </message>
    <message>
        <source>Notifiche collegate</source>
        <translation>Notifications connected</translation>
    </message>
    <message>
        <source>Da ora le notifiche delle tue app arrivano qui nel notch.</source>
        <translation>From now on your apps&apos; notifications arrive here in the notch.</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Meeting</translation>
    </message>
    <message>
        <source>Connesso</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Disconnesso</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Battery low</translation>
    </message>
    <message>
        <source>Collega le tue notifiche</source>
        <translation>Connect your notifications</translation>
    </message>
    <message>
        <source>Clicca qui e attiva Quillanthor in Accesso completo al disco.</source>
        <translation>Click here and enable Quillanthor in Full Disk Access.</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Quillanthor è attivo</source>
        <translation>Quillanthor is on</translation>
    </message>
    <message>
        <source>Notifiche, musica e dispositivi ora passano dal notch.</source>
        <translation>Notifications, music and devices now go through the notch.</translation>
    </message>
    <message>
        <source>Messaggi</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Ci vediamo alle 8 davanti al cinema? Ho già preso i biglietti</source>
        <translation>Meet at 8 in front of the cinema? I already got the tickets</translation>
    </message>
    <message>
        <source>Fattura di settembre</source>
        <translation>September invoice</translation>
    </message>
    <message>
        <source>In allegato trovi il riepilogo dei movimenti del mese.</source>
        <translation>Attached is this month&apos;s statement summary.</translation>
    </message>
    <message>
        <source>Calendario</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>Call di progetto tra 10 minuti</source>
        <translation>Project call in 10 minutes</translation>
    </message>
    <message>
        <source>Sala Riunioni 2 · 15:30 – 16:00</source>
        <translation>Meeting Room 2 · 15:30 – 16:00</translation>
    </message>
    <message>
        <source>Batteria</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Ricarica completata</source>
        <translation>Charging complete</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>In riproduzione</source>
        <translation>Now playing</translation>
    </message>
    <message>
        <source>Nuovo brano aggiunto alla tua playlist</source>
        <translation>New track added to your playlist</translation>
    </message>
    <message>
        <source>Riesci a entrare nella riunione? Stiamo condividendo lo schermo.</source>
        <translation>Can you join the meeting? We&apos;re sharing the screen.</translation>
    </message>
    <message>
        <source>Re: Preventivo %1 · Ti allego la versione aggiornata.</source>
        <translation>Re: Quote %1 · Here&apos;s the updated version.</translation>
    </message>
    <message>
        <source>Risposta pronta</source>
        <translation>Answer ready</translation>
    </message>
    <message>
        <source>Ho finito l&apos;analisi: trovi il riepilogo nella conversazione.</source>
        <translation>I finished the analysis: the summary is in the conversation.</translation>
    </message>
    <message>
        <source>Ho provato la nuova animazione, è super fluida!</source>
        <translation>I tried the new animation, it&apos;s super smooth!</translation>
    </message>
    <message>
        <source>Build riuscita</source>
        <translation>Build succeeded</translation>
    </message>
    <message>
        <source>Quillanthor · compilato in 12,4 s senza errori</source>
        <translation>Quillanthor · built in 12.4 s with no errors</translation>
    </message>
    <message>
        <source>Vassoio</source>
        <translation>Tray</translation>
    </message>
    <message>
        <source>Sistema</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Il computer è carico al 100%.</source>
        <translation>The computer is charged to 100%.</translation>
    </message>
    <message>
        <source>%1 (#sviluppo, Quillanthor)</source>
        <translation>%1 (#dev, Quillanthor)</translation>
    </message>
</context>
<context>
    <name>CardStyle</name>
    <message>
        <source>99+</source>
        <translation>99+</translation>
    </message>
</context>
<context>
    <name>CardTextMasking</name>
    <message>
        <source>Testo nascosto durante la condivisione</source>
        <translation>Text hidden while sharing</translation>
    </message>
    <message>
        <source>1 notifica</source>
        <translation>1 notification</translation>
    </message>
    <message>
        <source>%1 notifiche</source>
        <translation>%1 notifications</translation>
    </message>
    <message>
        <source>Nuova notifica</source>
        <translation>New notification</translation>
    </message>
</context>
<context>
    <name>ClickThroughServices</name>
    <message>
        <source>manca l&apos;Accessibilità</source>
        <translation>Accessibility missing</translation>
    </message>
</context>
<context>
    <name>ConnectionAlert</name>
    <message>
        <source>Di nuovo online</source>
        <translation>Back online</translation>
    </message>
    <message>
        <source>Connessione</source>
        <translation>Connection</translation>
    </message>
</context>
<context>
    <name>ConnectionCard</name>
    <message>
        <source>Connessione</source>
        <translation>Connection</translation>
    </message>
</context>
<context>
    <name>ConnectionTexts</name>
    <message>
        <source>Di nuovo online</source>
        <translation>Back online</translation>
    </message>
    <message>
        <source>Hotspot disconnesso</source>
        <translation>Hotspot disconnected</translation>
    </message>
    <message>
        <source>Wi‑Fi disconnesso</source>
        <translation>Wi‑Fi disconnected</translation>
    </message>
    <message>
        <source>Connessione persa</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>Wi‑Fi «%1»</source>
        <translation>Wi‑Fi “%1”</translation>
    </message>
    <message>
        <source>Connesso al Wi‑Fi</source>
        <translation>Connected to Wi‑Fi</translation>
    </message>
    <message>
        <source>Hotspot «%1»</source>
        <translation>Hotspot “%1”</translation>
    </message>
    <message>
        <source>Connesso all&apos;hotspot</source>
        <translation>Connected to hotspot</translation>
    </message>
    <message>
        <source>Connesso via cavo</source>
        <translation>Connected by cable</translation>
    </message>
    <message>
        <source>Connessione ripristinata</source>
        <translation>Connection restored</translation>
    </message>
    <message>
        <source>Sei ancora online via cavo</source>
        <translation>Still online by cable</translation>
    </message>
    <message>
        <source>Wi‑Fi «%1» disconnesso</source>
        <translation>Wi‑Fi “%1” disconnected</translation>
    </message>
    <message>
        <source>«%1» non raggiungibile</source>
        <translation>“%1” unreachable</translation>
    </message>
    <message>
        <source>Nessuna connessione a Internet</source>
        <translation>No Internet connection</translation>
    </message>
    <message>
        <source>Cavo di rete scollegato</source>
        <translation>Network cable unplugged</translation>
    </message>
    <message>
        <source>Nessuna rete disponibile</source>
        <translation>No network available</translation>
    </message>
</context>
<context>
    <name>CopyButton</name>
    <message>
        <source>Copiata</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>Copia</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>DemoCard</name>
    <message>
        <source>1 notifica persa</source>
        <translation>1 missed notification</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Missed notifications</translation>
    </message>
    <message numerus="yes">
        <source>%n notifiche perse</source>
        <translation>
            <numerusform>%n missed notification</numerusform>
            <numerusform>%n missed notifications</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DemoTray</name>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
</context>
<context>
    <name>DesktopFocusWatcher</name>
    <message>
        <source>Non disturbare</source>
        <translation>Do Not Disturb</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Deep focus</translation>
    </message>
</context>
<context>
    <name>DeviceCard</name>
    <message>
        <source>Sinistro</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Destro</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Connesso · batteria bassa</source>
        <translation>Connected · battery low</translation>
    </message>
    <message>
        <source>Connesso</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Batteria quasi scarica</source>
        <translation>Battery almost empty</translation>
    </message>
    <message>
        <source>Batteria scarica, ricaricalo</source>
        <translation>Battery empty, charge it</translation>
    </message>
    <message>
        <source>Spento: batteria esaurita</source>
        <translation>Off: battery drained</translation>
    </message>
    <message>
        <source>Disconnesso</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Dispositivo collegato</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <source>Dispositivo disconnesso</source>
        <translation>Device disconnected</translation>
    </message>
    <message>
        <source>Batteria del dispositivo</source>
        <translation>Device battery</translation>
    </message>
</context>
<context>
    <name>DeviceMonitor</name>
    <message>
        <source>Dispositivo</source>
        <translation>Device</translation>
    </message>
</context>
<context>
    <name>DeviceSettings</name>
    <message>
        <source>Avvisi batteria</source>
        <translation>Battery alerts</translation>
    </message>
    <message>
        <source>Al 20%, al 10% e quando si spegne.</source>
        <translation>At 20%, at 10% and when it turns off.</translation>
    </message>
    <message>
        <source>Nessuna batteria</source>
        <translation>No battery</translation>
    </message>
    <message>
        <source>Alimentatore collegato</source>
        <translation>Charger connected</translation>
    </message>
    <message>
        <source>Percentuale e tempo alla carica completa.</source>
        <translation>Percentage and time to full charge.</translation>
    </message>
    <message>
        <source>Carica completa</source>
        <translation>Fully charged</translation>
    </message>
    <message>
        <source>Al 100% o al limite di carica.</source>
        <translation>At 100% or at the charge limit.</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Battery low</translation>
    </message>
    <message>
        <source>Al 20% e al 10%.</source>
        <translation>At 20% and at 10%.</translation>
    </message>
    <message>
        <source>Connessione</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Connessione persa</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>Wi‑Fi, hotspot o cavo che cade, e quando torna.</source>
        <translation>Wi‑Fi, hotspot or cable dropping, and when it&apos;s back.</translation>
    </message>
    <message>
        <source>Dispositivo Bluetooth disconnesso</source>
        <translation>Bluetooth device disconnected</translation>
    </message>
    <message>
        <source>Cuffie, mouse o tastiera che perdono la connessione.</source>
        <translation>Headphones, mouse or keyboard losing the connection.</translation>
    </message>
    <message>
        <source>Smartphone</source>
        <translation>Smartphone</translation>
    </message>
    <message>
        <source>Smartphone collegato via cavo</source>
        <translation>Smartphone connected by cable</translation>
    </message>
    <message>
        <source>Notifica per dispositivo collegato.</source>
        <translation>Notification for a connected device.</translation>
    </message>
    <message>
        <source>Batteria del computer</source>
        <translation>Computer battery</translation>
    </message>
    <message>
        <source>Questo computer non ha una batteria.</source>
        <translation>This computer has no battery.</translation>
    </message>
</context>
<context>
    <name>DoneStep</name>
    <message>
        <source>Dai al notch
qualcosa da </source>
        <translation>Give the notch
something to </translation>
    </message>
    <message>
        <source>fare.</source>
        <translation>do.</translation>
    </message>
    <message>
        <source>Quillanthor ora vive nel notch.
Le impostazioni si aprono con un clic destro sul notch.</source>
        <translation>Quillanthor now lives in the notch.
Right-click the notch to open the settings.</translation>
    </message>
    <message>
        <source>I permessi mancanti li trovi in Impostazioni › Permessi,
con un clic destro sul notch.</source>
        <translation>Missing permissions are in Settings › Permissions,
with a right click on the notch.</translation>
    </message>
</context>
<context>
    <name>DraggableAppIcon</name>
    <message>
        <source>Trascinami nell&apos;elenco</source>
        <translation>Drag me into the list</translation>
    </message>
</context>
<context>
    <name>EmojiButton</name>
    <message>
        <source>Reagisci</source>
        <translation>React</translation>
    </message>
</context>
<context>
    <name>EmptyTraySlot</name>
    <message>
        <source>Rilascia qui</source>
        <translation>Drop here</translation>
    </message>
</context>
<context>
    <name>FeaturesPage</name>
    <message>
        <source>Tutto scende dal </source>
        <translation>Everything drops from the </translation>
    </message>
    <message>
        <source>Le tue app, </source>
        <translation>Your apps, </translation>
    </message>
    <message>
        <source>dentro.</source>
        <translation>inside.</translation>
    </message>
    <message>
        <source>Riunioni, intelligenza artificiale e batterie, sempre a colpo d&apos;occhio.</source>
        <translation>Meetings, AI and batteries, always at a glance.</translation>
    </message>
    <message>
        <source>Quello che prima era uno spazio vuoto diventa il centro del tuo computer.</source>
        <translation>What used to be empty space becomes the centre of your computer.</translation>
    </message>
</context>
<context>
    <name>FeedbackSentCard</name>
    <message>
        <source>Messaggio inviato</source>
        <translation>Message sent</translation>
    </message>
    <message>
        <source>(Ora li sistemiamo noi)</source>
        <translation>(We&apos;ll fix them now)</translation>
    </message>
    <message>
        <source>Grazie per l&apos;idea!</source>
        <translation>Thanks for the idea!</translation>
    </message>
    <message>
        <source>Grazie, ci fa molto piacere!</source>
        <translation>Thanks, that&apos;s great to hear!</translation>
    </message>
    <message>
        <source>Grazie, ti leggiamo presto.</source>
        <translation>Thanks, we&apos;ll read it soon.</translation>
    </message>
</context>
<context>
    <name>FeedbackSettings</name>
    <message>
        <source>Assistenza</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Di cosa si tratta?</source>
        <translation>What is it about?</translation>
    </message>
    <message>
        <source>Scrivici se qualcosa non funziona.</source>
        <translation>Write to us if something doesn&apos;t work.</translation>
    </message>
    <message>
        <source>La tua email (facoltativa, per risponderti)</source>
        <translation>Your email (optional, so we can reply)</translation>
    </message>
    <message>
        <source>Scrivi qui il tuo messaggio…</source>
        <translation>Write your message here…</translation>
    </message>
    <message>
        <source>Sito web</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Termini d&apos;uso</source>
        <translation>Terms of use</translation>
    </message>
    <message>
        <source>Bug</source>
        <translation>Bug</translation>
    </message>
    <message>
        <source>Idee</source>
        <translation>Ideas</translation>
    </message>
    <message>
        <source>Apprezzamenti</source>
        <translation>Praise</translation>
    </message>
    <message>
        <source>Altro</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Accetto l&apos;[informativa sulla privacy](privacy)</source>
        <translation>I accept the [privacy policy](privacy)</translation>
    </message>
    <message>
        <source>Invio…</source>
        <translation>Sending…</translation>
    </message>
    <message>
        <source>Invia</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Non sono riuscito a inviare: controlla la connessione e riprova.</source>
        <translation>Couldn&apos;t send: check the connection and try again.</translation>
    </message>
</context>
<context>
    <name>FileTray</name>
    <message>
        <source>Non riuscito</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Questo PDF non si riduce di più</source>
        <translation>This PDF can&apos;t get any smaller</translation>
    </message>
    <message>
        <source>Sono già in quel formato</source>
        <translation>Already in that format</translation>
    </message>
    <message>
        <source>ZIP creato</source>
        <translation>ZIP created</translation>
    </message>
    <message>
        <source>PDF ridotto</source>
        <translation>PDF reduced</translation>
    </message>
    <message>
        <source>Convertito</source>
        <translation>Converted</translation>
    </message>
    <message numerus="yes">
        <source>%n ZIP creati</source>
        <translation>
            <numerusform>%n ZIP created</numerusform>
            <numerusform>%n ZIPs created</numerusform>
        </translation>
    </message>
    <message>
        <source>PDF ridotto del %1%</source>
        <translation>PDF reduced by %1%</translation>
    </message>
    <message numerus="yes">
        <source>%n PDF ridotti del %1%</source>
        <translation>
            <numerusform>%n PDF reduced by %1%</numerusform>
            <numerusform>%n PDFs reduced by %1%</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n PDF ridotti</source>
        <translation>
            <numerusform>%n PDF reduced</numerusform>
            <numerusform>%n PDFs reduced</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n convertiti</source>
        <translation>
            <numerusform>%n converted</numerusform>
            <numerusform>%n converted</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FocusHUDContent</name>
    <message>
        <source>Attivata</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Disattivata</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Quando tiri giù il notch</source>
        <translation>When you pull the notch down</translation>
    </message>
    <message>
        <source>Premi sul notch e trascina in basso.</source>
        <translation>Press on the notch and drag down.</translation>
    </message>
    <message>
        <source>Interazione Notch</source>
        <translation>Notch interaction</translation>
    </message>
    <message>
        <source>Player al passaggio del mouse</source>
        <translation>Player on hover</translation>
    </message>
    <message>
        <source>Passa il mouse sul notch mentre ascolti musica.</source>
        <translation>Hover over the notch while listening to music.</translation>
    </message>
    <message>
        <source>Consumi AI al passaggio del mouse</source>
        <translation>AI usage on hover</translation>
    </message>
    <message>
        <source>Passa il mouse sopra al notch per vedere i limiti</source>
        <translation>Hover over the notch to see the limits</translation>
    </message>
    <message>
        <source>Teams, Zoom, Google Meet e le chiamate di Discord, quando la finestra non si vede.</source>
        <translation>Teams, Zoom, Google Meet and Discord calls, when the window is hidden.</translation>
    </message>
    <message>
        <source>Controlli delle riunioni</source>
        <translation>Meeting controls</translation>
    </message>
    <message>
        <source>Microfono, videocamera e schermo dal notch.</source>
        <translation>Mic, camera and screen from the notch.</translation>
    </message>
    <message>
        <source>Il notch resta visibile anche sulla schermata di blocco.</source>
        <translation>The notch stays visible on the lock screen too.</translation>
    </message>
    <message>
        <source>Lucchetto e sblocco</source>
        <translation>Lock and unlock</translation>
    </message>
    <message>
        <source>Ripristina impostazioni</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <source>Tutte le opzioni tornano come al primo avvio.</source>
        <translation>All options go back to how they were at first launch.</translation>
    </message>
    <message>
        <source>Ripristina…</source>
        <translation>Reset…</translation>
    </message>
    <message>
        <source>Il lucchetto si apre quando sblocchi il computer.</source>
        <translation>The padlock opens when you unlock the computer.</translation>
    </message>
    <message>
        <source>Restano gli strumenti AI collegati e i permessi del sistema.</source>
        <translation>Connected AI tools and system permissions stay.</translation>
    </message>
</context>
<context>
    <name>Greeting</name>
    <message>
        <source>Ciao, a presto</source>
        <translation>Bye, see you soon</translation>
    </message>
    <message>
        <source>Buongiorno</source>
        <translation>Good morning</translation>
    </message>
    <message>
        <source>Buon pomeriggio</source>
        <translation>Good afternoon</translation>
    </message>
    <message>
        <source>Buonasera</source>
        <translation>Good evening</translation>
    </message>
</context>
<context>
    <name>HUDSettings</name>
    <message>
        <source>Volume e luminosità nel notch</source>
        <translation>Volume and brightness in the notch</translation>
    </message>
    <message>
        <source>Il livello compare nel notch.</source>
        <translation>The level shows in the notch.</translation>
    </message>
    <message>
        <source>Non attivo: i tasti del volume e della luminosità si possono prendere solo in una sessione X11 o XWayland.</source>
        <translation>Not active: the volume and brightness keys can only be taken in an X11 or XWayland session.</translation>
    </message>
    <message>
        <source>Altri indicatori</source>
        <translation>Other indicators</translation>
    </message>
    <message>
        <source>Funziona con la maggior parte dei monitor USB-C, Thunderbolt e DisplayPort.</source>
        <translation>Works with most USB-C, Thunderbolt and DisplayPort monitors.</translation>
    </message>
    <message>
        <source>Monitor esterni</source>
        <translation>External monitors</translation>
    </message>
    <message>
        <source>Luminosità del monitor sotto il mouse.</source>
        <translation>Brightness of the monitor under the mouse.</translation>
    </message>
    <message>
        <source>Blocco maiuscole</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Una goccia con ⇪ quando cambia.</source>
        <translation>A drop with ⇪ when it changes.</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Deep focus</translation>
    </message>
    <message>
        <source>Non disturbare e le altre modalità.</source>
        <translation>Do Not Disturb and the other modes.</translation>
    </message>
    <message>
        <source>Stile</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Al livello massimo l&apos;indicatore si gonfia e rimbalza.</source>
        <translation>At the top level the indicator swells and bounces.</translation>
    </message>
    <message>
        <source>Cerchio</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>Pillola</source>
        <translation>Pill</translation>
    </message>
</context>
<context>
    <name>HUDStyle</name>
    <message>
        <source>SBLOCCATO · SBLOCCATO · </source>
        <translation>UNLOCKED · UNLOCKED · </translation>
    </message>
    <message>
        <source>Muto</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Luminosità</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Sbloccato</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>Monitor esterno</source>
        <translation>External monitor</translation>
    </message>
    <message>
        <source>Maiuscole</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Deep focus</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>HiddenDiagnostics</name>
    <message>
        <source>Copia diagnostica</source>
        <translation>Copy diagnostics</translation>
    </message>
    <message>
        <source>Da incollare quando qualcosa non va.</source>
        <translation>To paste when something goes wrong.</translation>
    </message>
</context>
<context>
    <name>HookInstaller</name>
    <message>
        <source>Le impostazioni di Claude Code non sono leggibili: non le tocco.</source>
        <translation>Claude Code&apos;s settings can&apos;t be read: leaving them alone.</translation>
    </message>
    <message>
        <source>Non riesco a scrivere le impostazioni di Claude Code.</source>
        <translation>Can&apos;t write Claude Code&apos;s settings.</translation>
    </message>
</context>
<context>
    <name>InviteChips</name>
    <message>
        <source>Rifiuta</source>
        <translation>Decline</translation>
    </message>
    <message>
        <source>Forse</source>
        <translation>Maybe</translation>
    </message>
    <message>
        <source>Accetta</source>
        <translation>Accept</translation>
    </message>
</context>
<context>
    <name>JoinChip</name>
    <message>
        <source>Partecipa</source>
        <translation>Join</translation>
    </message>
</context>
<context>
    <name>JoinEventCard</name>
    <message>
        <source>Partecipa</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>LanguageSettings</name>
    <message>
        <source>Lingua</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Lingua dell&apos;app</source>
        <translation>App language</translation>
    </message>
    <message>
        <source>Vale dal prossimo avvio di Quillanthor.</source>
        <translation>Applies from Quillanthor&apos;s next launch.</translation>
    </message>
</context>
<context>
    <name>LinkFootnote</name>
    <message>
        <source>Le 5 app con più notifiche. Trascina: chi sta in alto passa avanti.</source>
        <translation>The 5 apps with the most notifications. Drag: the one on top goes first.</translation>
    </message>
    <message>
        <source>vai qui</source>
        <translation>go here</translation>
    </message>
    <message>
        <source>Se vuoi modificare le app che possono mandarti notifiche, %1.</source>
        <translation>To change which apps can send you notifications, %1.</translation>
    </message>
</context>
<context>
    <name>LiveTabsPill</name>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Meeting</translation>
    </message>
</context>
<context>
    <name>MacBatteryAlert</name>
    <message>
        <source>Batteria</source>
        <translation>Battery</translation>
    </message>
</context>
<context>
    <name>MacBatteryCard</name>
    <message>
        <source>Batteria del computer</source>
        <translation>Computer battery</translation>
    </message>
</context>
<context>
    <name>MacBatteryTexts</name>
    <message>
        <source>Batteria quasi scarica</source>
        <translation>Battery almost empty</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Battery low</translation>
    </message>
    <message>
        <source>Carica completa</source>
        <translation>Fully charged</translation>
    </message>
    <message>
        <source>In carica</source>
        <translation>Charging</translation>
    </message>
    <message>
        <source>Alimentatore collegato</source>
        <translation>Charger connected</translation>
    </message>
    <message>
        <source>Puoi scollegare l&apos;alimentatore</source>
        <translation>You can unplug the charger</translation>
    </message>
    <message>
        <source>Ricarica in pausa</source>
        <translation>Charging paused</translation>
    </message>
    <message>
        <source>Piena tra %1</source>
        <translation>Full in %1</translation>
    </message>
    <message>
        <source>Circa %1 rimasti</source>
        <translation>About %1 left</translation>
    </message>
    <message>
        <source>Collega l&apos;alimentatore</source>
        <translation>Plug in the charger</translation>
    </message>
    <message>
        <source>Collega subito l&apos;alimentatore</source>
        <translation>Plug in the charger now</translation>
    </message>
</context>
<context>
    <name>MediaCard</name>
    <message>
        <source>Il tuo prossimo brano sta arrivando</source>
        <translation>Your next track is on its way</translation>
    </message>
</context>
<context>
    <name>MediaCardLayout</name>
    <message>
        <source>Musica</source>
        <translation>Music</translation>
    </message>
</context>
<context>
    <name>MediaMusicLayout</name>
    <message>
        <source>Brano precedente</source>
        <translation>Previous track</translation>
    </message>
    <message>
        <source>Brano successivo</source>
        <translation>Next track</translation>
    </message>
</context>
<context>
    <name>MediaPlayButton</name>
    <message>
        <source>Pausa</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Riproduci</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>MediaViewRules</name>
    <message>
        <source>Vocale non ancora scaricato: aprilo nell&apos;app</source>
        <translation>Voice note not downloaded: open it in the app</translation>
    </message>
    <message>
        <source>Scaricamento del vocale…</source>
        <translation>Downloading voice note…</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Ascolta il vocale</source>
        <translation>Play voice note</translation>
    </message>
</context>
<context>
    <name>MeetingCard</name>
    <message>
        <source>Silenzia microfono</source>
        <translation>Mute microphone</translation>
    </message>
    <message>
        <source>Disattiva videocamera</source>
        <translation>Turn camera off</translation>
    </message>
    <message>
        <source>Attiva videocamera</source>
        <translation>Turn camera on</translation>
    </message>
    <message>
        <source>Condividi lo schermo</source>
        <translation>Share screen</translation>
    </message>
    <message>
        <source>Disattiva l&apos;audio</source>
        <translation>Deafen</translation>
    </message>
    <message>
        <source>Abbandona la chiamata</source>
        <translation>Leave the call</translation>
    </message>
</context>
<context>
    <name>MeetingCards</name>
    <message>
        <source>In chiamata</source>
        <translation>In a call</translation>
    </message>
    <message>
        <source>In riunione</source>
        <translation>In a meeting</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Meeting</translation>
    </message>
    <message>
        <source>Sta per iniziare</source>
        <translation>About to start</translation>
    </message>
    <message>
        <source>È iniziata</source>
        <translation>It has started</translation>
    </message>
    <message>
        <source>Inizia tra %1</source>
        <translation>Starts in %1</translation>
    </message>
    <message>
        <source>Inizia tra %1 min</source>
        <translation>Starts in %1 min</translation>
    </message>
    <message>
        <source>Entra nella riunione</source>
        <translation>Join the meeting</translation>
    </message>
    <message>
        <source>Entra nella riunione (%1)</source>
        <translation>Join the meeting (%1)</translation>
    </message>
    <message>
        <source>Accessibilità del desktop spenta</source>
        <translation>Desktop accessibility is off</translation>
    </message>
</context>
<context>
    <name>MeetingEnterButton</name>
    <message>
        <source>Entra nella riunione</source>
        <translation>Join the meeting</translation>
    </message>
</context>
<context>
    <name>MeetingSoonCard</name>
    <message>
        <source>Entra</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>MenuPopover</name>
    <message>
        <source>Completa la configurazione…</source>
        <translation>Finish setting up…</translation>
    </message>
    <message>
        <source>Consumi AI</source>
        <translation>AI usage</translation>
    </message>
    <message>
        <source>Permessi</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Concedi l&apos;accesso alle notifiche…</source>
        <translation>Allow access to notifications…</translation>
    </message>
    <message>
        <source>Controllo in corso…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>Non riesco a controllare. Riprova</source>
        <translation>Can&apos;t check. Try again</translation>
    </message>
    <message>
        <source>Aggiorna alla %1</source>
        <translation>Update to %1</translation>
    </message>
    <message>
        <source>NUOVA</source>
        <translation>NEW</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Attiva pomodoro</source>
        <translation>Start pomodoro</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
</context>
<context>
    <name>MenuPopoverView</name>
    <message>
        <source>Personalizza</source>
        <translation>Customise</translation>
    </message>
    <message>
        <source>Impostazioni…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Esci da Quillanthor</source>
        <translation>Quit Quillanthor</translation>
    </message>
</context>
<context>
    <name>MissedClearButton</name>
    <message>
        <source>Cancella tutte</source>
        <translation>Clear all</translation>
    </message>
</context>
<context>
    <name>MissedList</name>
    <message>
        <source>Notifiche perse</source>
        <translation>Missed notifications</translation>
    </message>
</context>
<context>
    <name>MissedListCard</name>
    <message>
        <source>ora</source>
        <translation>now</translation>
    </message>
    <message>
        <source>%1 min fa</source>
        <translation>%1 min ago</translation>
    </message>
    <message>
        <source>ieri %1</source>
        <translation>yesterday %1</translation>
    </message>
    <message>
        <source>Richiudi i messaggi</source>
        <translation>Collapse the messages</translation>
    </message>
    <message>
        <source>Mostra tutti i messaggi</source>
        <translation>Show all messages</translation>
    </message>
</context>
<context>
    <name>MissedPillView</name>
    <message>
        <source>1 notifica persa</source>
        <translation>1 missed notification</translation>
    </message>
    <message numerus="yes">
        <source>%n notifiche perse</source>
        <translation>
            <numerusform>%n missed notification</numerusform>
            <numerusform>%n missed notifications</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MissedRowRemove</name>
    <message>
        <source>Togli questa notifica</source>
        <translation>Remove this notification</translation>
    </message>
</context>
<context>
    <name>NotchModel</name>
    <message>
        <source>1 nuova notifica</source>
        <translation>1 new notification</translation>
    </message>
    <message>
        <source>%lld nuove notifiche</source>
        <translation>%lld new notifications</translation>
    </message>
</context>
<context>
    <name>NotchPullAction</name>
    <message>
        <source>Niente</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>Mostra i consumi AI</source>
        <translation>Show AI usage</translation>
    </message>
    <message>
        <source>Apri il vassoio file</source>
        <translation>Open the file tray</translation>
    </message>
</context>
<context>
    <name>NotchSpinner</name>
    <message>
        <source>Caricamento</source>
        <translation>Loading</translation>
    </message>
</context>
<context>
    <name>NotchTrayActions</name>
    <message>
        <source>Dove salvo il file?</source>
        <translation>Where to save the file?</translation>
    </message>
    <message>
        <source>Salva qui</source>
        <translation>Save here</translation>
    </message>
</context>
<context>
    <name>NotificationAppsGroup</name>
    <message>
        <source>App</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Nessuna app trovata</source>
        <translation>No apps found</translation>
    </message>
    <message>
        <source>Serve l&apos;Accesso completo al disco.</source>
        <translation>Full Disk Access is needed.</translation>
    </message>
    <message>
        <source>Nessuna app con questo nome</source>
        <translation>No app with this name</translation>
    </message>
</context>
<context>
    <name>NotificationClickThrough</name>
    <message>
        <source>aperta la schermata esatta</source>
        <translation>opened the exact screen</translation>
    </message>
    <message>
        <source>aperta l&apos;app</source>
        <translation>opened the app</translation>
    </message>
    <message>
        <source>errore</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Calendario</source>
        <translation>Calendar</translation>
    </message>
</context>
<context>
    <name>NotificationSettings</name>
    <message>
        <source>Mostra le notifiche delle app</source>
        <translation>Show app notifications</translation>
    </message>
    <message>
        <source>Serve l&apos;Accesso completo al disco.</source>
        <translation>Full Disk Access is needed.</translation>
    </message>
    <message>
        <source>Apri…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Durata</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Quanto resta aperta una notifica.</source>
        <translation>How long a notification stays open.</translation>
    </message>
    <message>
        <source>Breve</source>
        <translation>Short</translation>
    </message>
    <message>
        <source>Normale</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Lunga</source>
        <translation>Long</translation>
    </message>
    <message>
        <source>Riunione in arrivo</source>
        <translation>Upcoming meeting</translation>
    </message>
    <message>
        <source>Un minuto prima scende la card con «Entra» (serve il permesso Calendari).</source>
        <translation>A minute before, the card drops with “Join” (needs the Calendars permission).</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Missed notifications</translation>
    </message>
    <message>
        <source>Una pillola con quelle che non hai aperto.</source>
        <translation>A pill with the ones you didn&apos;t open.</translation>
    </message>
    <message>
        <source>Le notifiche compaiono solo nel notch.</source>
        <translation>Notifications show only in the notch.</translation>
    </message>
    <message>
        <source>Nascondi il testo se condividi</source>
        <translation>Hide text when sharing</translation>
    </message>
    <message>
        <source>Con lo schermo condiviso resta solo l&apos;app.</source>
        <translation>With the screen shared, only the app shows.</translation>
    </message>
    <message>
        <source>Mostrale anche sulla schermata di blocco.</source>
        <translation>Show them on the lock screen too.</translation>
    </message>
    <message>
        <source>Sul blocco schermo: app, numero di notifiche e &quot;Sblocca per leggere&quot;.</source>
        <translation>On the lock screen: app, number of notifications and &quot;Unlock to read&quot;.</translation>
    </message>
    <message>
        <source>Mostra meno</source>
        <translation>Show less</translation>
    </message>
    <message>
        <source>Mostra tutte (%1)</source>
        <translation>Show all (%1)</translation>
    </message>
    <message>
        <source>Le app spente non compaiono nel notch.</source>
        <translation>Apps turned off don&apos;t show in the notch.</translation>
    </message>
    <message>
        <source>Le notifiche del computer compaiono nel notch.</source>
        <translation>The computer&apos;s notifications show in the notch.</translation>
    </message>
    <message>
        <source>Notifiche a computer bloccato</source>
        <translation>Notifications while locked</translation>
    </message>
    <message>
        <source>Nascondi il testo a computer bloccato</source>
        <translation>Hide text while locked</translation>
    </message>
    <message numerus="yes">
        <source>%n app</source>
        <translation>
            <numerusform>%n app</numerusform>
            <numerusform>%n apps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app · %1 spente</source>
        <translation>
            <numerusform>%n app · %1 off</numerusform>
            <numerusform>%n apps · %1 off</numerusform>
        </translation>
    </message>
    <message>
        <source>Nascondi i banner del sistema</source>
        <translation>Hide the system banners</translation>
    </message>
    <message>
        <source>Le app spente tornano ai banner del sistema.</source>
        <translation>Apps turned off go back to the system banners.</translation>
    </message>
</context>
<context>
    <name>NotificationText</name>
    <message>
        <source>ora</source>
        <translation>now</translation>
    </message>
    <message>
        <source>Partecipa</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>Sblocca per leggere</source>
        <translation>Unlock to read</translation>
    </message>
</context>
<context>
    <name>NotificationWatcher</name>
    <message>
        <source>Notifica</source>
        <translation>Notification</translation>
    </message>
</context>
<context>
    <name>NowPlayingModel</name>
    <message>
        <source>Musica</source>
        <translation>Music</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>iPhone di Teodoro</source>
        <translation>Teodoro&apos;s iPhone</translation>
    </message>
    <message>
        <source>Notifiche</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Scendono dal notch, e rispondi da lì.</source>
        <translation>Drop from the notch, reply in place.</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Spotify, Musica e video di YouTube.</source>
        <translation>Spotify, Music and YouTube videos.</translation>
    </message>
    <message>
        <source>Volume e luminosità</source>
        <translation>Volume and brightness</translation>
    </message>
    <message>
        <source>Dispositivi</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>AirPods, mouse e tastiere con la batteria.</source>
        <translation>Battery of AirPods, mice and keyboards.</translation>
    </message>
    <message>
        <source>Vassoio file</source>
        <translation>File tray</translation>
    </message>
    <message>
        <source>Riunioni</source>
        <translation>Meetings</translation>
    </message>
    <message>
        <source>Microfono, video e schermo dal notch.</source>
        <translation>Mic, video and screen from the notch.</translation>
    </message>
    <message>
        <source>Consumi AI</source>
        <translation>AI usage</translation>
    </message>
    <message>
        <source>Limiti di Claude e ChatGPT, con avvisi.</source>
        <translation>Claude and ChatGPT limits, with alerts.</translation>
    </message>
    <message>
        <source>Carica completa e batteria bassa.</source>
        <translation>Full charge and low battery.</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Missed notifications</translation>
    </message>
    <message>
        <source>Quelle arrivate mentre eri via.</source>
        <translation>What came in while you were away.</translation>
    </message>
    <message>
        <source>Smartphone</source>
        <translation>Smartphone</translation>
    </message>
    <message>
        <source>iPhone e Android col cavo.</source>
        <translation>iPhone and Android over cable.</translation>
    </message>
    <message>
        <source>Batteria dei dispositivi</source>
        <translation>Device batteries</translation>
    </message>
    <message>
        <source>Avviso se mouse e cuffie si scaricano.</source>
        <translation>Alert when mice and headphones run low.</translation>
    </message>
    <message>
        <source>Inizia</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Continua</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Più tardi</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Inizia a usarlo</source>
        <translation>Start using it</translation>
    </message>
    <message>
        <source>Accesso completo al disco</source>
        <translation>Full Disk Access</translation>
    </message>
    <message>
        <source>Accessibilità</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>Per leggere le notifiche delle app.</source>
        <translation>To read app notifications.</translation>
    </message>
    <message>
        <source>Per volume, luminosità e risposte rapide.</source>
        <translation>For volume, brightness and quick replies.</translation>
    </message>
    <message>
        <source>Per i dispositivi e la loro batteria.</source>
        <translation>For devices and their battery.</translation>
    </message>
    <message>
        <source>Su Linux basta un servizio di notifiche attivo nella sessione.</source>
        <translation>On Linux, a notification service running in the session is enough.</translation>
    </message>
    <message>
        <source>Trascina l&apos;icona nell&apos;elenco e attiva l&apos;interruttore.</source>
        <translation>Drag the icon into the list and turn on the switch.</translation>
    </message>
    <message>
        <source>Accendi il Bluetooth nelle impostazioni.</source>
        <translation>Turn on Bluetooth in the settings.</translation>
    </message>
    <message>
        <source>%1 di %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Batteria del computer</source>
        <translation>Computer battery</translation>
    </message>
    <message>
        <source>Pillola o cerchio, al posto di quelli del sistema.</source>
        <translation>Pill or ring, instead of the system ones.</translation>
    </message>
    <message>
        <source>File sul notch: invio al telefono, ZIP, conversioni.</source>
        <translation>Notch files: send to your phone, ZIP, conversions.</translation>
    </message>
    <message>
        <source>Un permesso e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>One permission and Quillanthor is complete. No account, no server.</translation>
    </message>
    <message>
        <source>Due permessi e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>Two permissions and Quillanthor is complete. No account, no server.</translation>
    </message>
    <message>
        <source>Tre permessi e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>Three permissions and Quillanthor is complete. No account, no server.</translation>
    </message>
</context>
<context>
    <name>OnboardingContent</name>
    <message>
        <source>Indietro</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>OnboardingGuide</name>
    <message>
        <source>Torna alla presentazione</source>
        <translation>Back to the tour</translation>
    </message>
</context>
<context>
    <name>OpenVideoButton</name>
    <message>
        <source>Apri video</source>
        <translation>Open video</translation>
    </message>
</context>
<context>
    <name>PermissionCard</name>
    <message>
        <source>Attivo</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Non serve su Linux</source>
        <translation>Not needed on Linux</translation>
    </message>
    <message>
        <source>In attesa…</source>
        <translation>Waiting…</translation>
    </message>
    <message>
        <source>Concedi</source>
        <translation>Allow</translation>
    </message>
</context>
<context>
    <name>PermissionsStep</name>
    <message>
        <source>Tutto resta sul tuo </source>
        <translation>Everything stays on your </translation>
    </message>
    <message>
        <source>computer.</source>
        <translation>computer.</translation>
    </message>
</context>
<context>
    <name>PhoneCard</name>
    <message>
        <source>Smartphone</source>
        <translation>Smartphone</translation>
    </message>
    <message>
        <source>Collegato via cavo</source>
        <translation>Connected by cable</translation>
    </message>
    <message>
        <source>Autorizza il computer sull&apos;iPhone</source>
        <translation>Trust the computer on the iPhone</translation>
    </message>
    <message>
        <source>Carico · collegato al computer</source>
        <translation>Charged · connected to computer</translation>
    </message>
    <message>
        <source>In carica dal computer</source>
        <translation>Charging from computer</translation>
    </message>
</context>
<context>
    <name>PomodoroCard</name>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Ferma</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Tempo scaduto</source>
        <translation>Time&apos;s up</translation>
    </message>
    <message>
        <source>Pomodoro da %1 min completato</source>
        <translation>%1 min pomodoro done</translation>
    </message>
    <message>
        <source>Ricomincia</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Fermato</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>In pausa</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Concentrazione</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Riprendi</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>PomodoroChip</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
</context>
<context>
    <name>PomodoroDial</name>
    <message>
        <source>Minuti</source>
        <translation>Minutes</translation>
    </message>
</context>
<context>
    <name>PomodoroSetupCard</name>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Avvia</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>PrioritySettings</name>
    <message>
        <source>Priorità delle notifiche</source>
        <translation>Notification priority</translation>
    </message>
    <message>
        <source>Ancora nessuna app</source>
        <translation>No apps yet</translation>
    </message>
    <message>
        <source>Appaiono qui appena mandano una notifica.</source>
        <translation>They show up here as soon as they send a notification.</translation>
    </message>
    <message>
        <source>Prima</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Priorità delle tab</source>
        <translation>Tab priority</translation>
    </message>
    <message>
        <source>La prima sta davanti quando passi sul notch.</source>
        <translation>The first one is in front when you hover the notch.</translation>
    </message>
    <message>
        <source>Davanti</source>
        <translation>In front</translation>
    </message>
</context>
<context>
    <name>PrivacySettings</name>
    <message>
        <source>Risulta mancante anche se è attivo? Togli Quillanthor con − e aggiungilo di nuovo. Se Automazione non compare o non si imposta, apri un&apos;app di musica: il banner di richiesta comparirà in automatico.</source>
        <translation>Shown as missing even though it&apos;s on? Remove Quillanthor with − and add it again. If Automation doesn&apos;t appear or can&apos;t be set, open a music app: the request banner will show up on its own.</translation>
    </message>
    <message>
        <source>Concesso</source>
        <translation>Granted</translation>
    </message>
    <message>
        <source>Apri le impostazioni del sistema</source>
        <translation>Open the system settings</translation>
    </message>
    <message>
        <source>Applicazioni</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Da concedere</source>
        <translation>To grant</translation>
    </message>
    <message>
        <source>Accesso completo al disco</source>
        <translation>Full Disk Access</translation>
    </message>
    <message>
        <source>Per leggere le notifiche.</source>
        <translation>To read notifications.</translation>
    </message>
    <message>
        <source>Su Linux basta un servizio di notifiche attivo nella sessione.</source>
        <translation>On Linux, a notification service running in the session is enough.</translation>
    </message>
    <message>
        <source>Accessibilità</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>Per i dispositivi e la loro batteria.</source>
        <translation>For devices and their battery.</translation>
    </message>
    <message>
        <source>Questo desktop non ha una pagina di impostazioni per il Bluetooth.</source>
        <translation>This desktop has no settings page for Bluetooth.</translation>
    </message>
    <message>
        <source>Non disponibile su Linux</source>
        <translation>Not available on Linux</translation>
    </message>
    <message>
        <source>Calendari</source>
        <translation>Calendars</translation>
    </message>
    <message>
        <source>Per il pulsante Partecipa nelle notifiche delle riunioni.</source>
        <translation>For the Join button in meeting notifications.</translation>
    </message>
    <message>
        <source>Per i comandi di Spotify e per rispondere da Messaggi.</source>
        <translation>For Spotify controls and replying from Messages.</translation>
    </message>
    <message>
        <source>Automazione</source>
        <translation>Automation</translation>
    </message>
    <message>
        <source>Per i comandi di Spotify e per rispondere da Messaggi. Già concesso? Apri Spotify e fai partire un brano: lo stato si aggiorna da solo.</source>
        <translation>For Spotify controls and replying from Messages. Already granted? Open Spotify and play a track: the status updates by itself.</translation>
    </message>
    <message>
        <source>Per leggere e premere i comandi delle riunioni e delle chat.</source>
        <translation>To read and press the controls of meetings and chats.</translation>
    </message>
    <message>
        <source>Le app Chromium ed Electron (Chrome, Teams, Discord, Slack) vanno avviate con --force-renderer-accessibility.</source>
        <translation>Chromium and Electron apps (Chrome, Teams, Discord, Slack) must be started with --force-renderer-accessibility.</translation>
    </message>
    <message>
        <source>Non disponibile su questo desktop</source>
        <translation>Not available on this desktop</translation>
    </message>
    <message>
        <source>Nessun Evolution Data Server</source>
        <translation>No Evolution Data Server</translation>
    </message>
    <message>
        <source>Su Linux i calendari si leggono da Evolution Data Server (Calendario di GNOME, Evolution, Account online).</source>
        <translation>On Linux calendars are read from Evolution Data Server (GNOME Calendar, Evolution, Online Accounts).</translation>
    </message>
    <message>
        <source>Lettura in corso</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>Per sostituire gli indicatori del sistema.</source>
        <translation>To replace the system indicators.</translation>
    </message>
</context>
<context>
    <name>ReactChip</name>
    <message>
        <source>Reagisci</source>
        <translation>React</translation>
    </message>
</context>
<context>
    <name>ReactionRow</name>
    <message>
        <source>Reazione inviata</source>
        <translation>Reaction sent</translation>
    </message>
</context>
<context>
    <name>Reply</name>
    <message>
        <source>Consenti a Quillanthor di controllare Messaggi (Privacy › Automazione)</source>
        <translation>Allow Quillanthor to control Messages (Privacy › Automation)</translation>
    </message>
    <message>
        <source>Messaggi non ha inviato la risposta</source>
        <translation>Messages didn&apos;t send the reply</translation>
    </message>
    <message>
        <source>Chat non trovata in %1 Web</source>
        <translation>Chat not found in %1 Web</translation>
    </message>
    <message>
        <source>Più chat con questo nome: rispondi da %1</source>
        <translation>Several chats with this name: reply from %1</translation>
    </message>
    <message>
        <source>C&apos;è una bozza in questa chat: rispondi da %1</source>
        <translation>There&apos;s a draft in this chat: reply from %1</translation>
    </message>
    <message>
        <source>%1 Web non ha inviato la risposta</source>
        <translation>%1 Web didn&apos;t send the reply</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp: forse non è partito</source>
        <translation>Check WhatsApp: it may not have gone</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp: %1</source>
        <translation>Check WhatsApp: %1</translation>
    </message>
    <message>
        <source>Controlla su Telegram: forse non è partito</source>
        <translation>Check Telegram: it may not have gone</translation>
    </message>
    <message>
        <source>Controlla su Telegram: %1</source>
        <translation>Check Telegram: %1</translation>
    </message>
    <message>
        <source>Chat non trovata in Telegram Web</source>
        <translation>Chat not found in Telegram Web</translation>
    </message>
    <message>
        <source>Telegram Web non ha inviato la risposta</source>
        <translation>Telegram Web didn&apos;t send the reply</translation>
    </message>
    <message>
        <source>Reazione non riuscita</source>
        <translation>Reaction failed</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp</source>
        <translation>Check WhatsApp</translation>
    </message>
</context>
<context>
    <name>ReplyChip</name>
    <message>
        <source>Rispondi</source>
        <translation>Reply</translation>
    </message>
</context>
<context>
    <name>ReplyStyleActions</name>
    <message>
        <source>Rispondi</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>Reagisci</source>
        <translation>React</translation>
    </message>
</context>
<context>
    <name>ReplyTextArea</name>
    <message>
        <source>Rispondi a %1</source>
        <translation>Reply to %1</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Reply</translation>
    </message>
</context>
<context>
    <name>ReplyViewRules</name>
    <message>
        <source>Rispondi nel gruppo %1…</source>
        <translation>Reply in the %1 group…</translation>
    </message>
    <message>
        <source>Rispondi a %1 su WhatsApp…</source>
        <translation>Reply to %1 on WhatsApp…</translation>
    </message>
    <message>
        <source>Rispondi a %1 su Telegram…</source>
        <translation>Reply to %1 on Telegram…</translation>
    </message>
    <message>
        <source>Rispondi a %1…</source>
        <translation>Reply to %1…</translation>
    </message>
</context>
<context>
    <name>ReplyViews</name>
    <message>
        <source>Invia</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>Inviato a %1</source>
        <translation>Sent to %1</translation>
    </message>
</context>
<context>
    <name>SettingsReset</name>
    <message>
        <source>Ripristinare le impostazioni?</source>
        <translation>Reset settings?</translation>
    </message>
    <message>
        <source>Tutte le opzioni tornano come al primo avvio e Quillanthor si riapre. Gli strumenti AI collegati e i permessi di sistema restano.</source>
        <translation>All options go back to how they were at first launch and Quillanthor reopens. Connected AI tools and system permissions are kept.</translation>
    </message>
    <message>
        <source>Ripristina</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SettingsSection</name>
    <message>
        <source>Generali</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Personalizza</source>
        <translation>Customise</translation>
    </message>
    <message>
        <source>Notifiche</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Dispositivi</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Vassoio file</source>
        <translation>File tray</translation>
    </message>
    <message>
        <source>Strumenti AI</source>
        <translation>AI tools</translation>
    </message>
    <message>
        <source>Permessi</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Feedback &amp; Informazioni</source>
        <translation>Feedback &amp; About</translation>
    </message>
</context>
<context>
    <name>SettingsSidebar</name>
    <message>
        <source>Sezioni</source>
        <translation>Sections</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Impostazioni di Quillanthor</source>
        <translation>Quillanthor Settings</translation>
    </message>
</context>
<context>
    <name>ShellCards</name>
    <message>
        <source>Goditi il nuovo aggiornamento</source>
        <translation>Enjoy the new update</translation>
    </message>
    <message>
        <source>Hai già l&apos;ultima versione di Quillanthor!</source>
        <translation>You already have the latest Quillanthor!</translation>
    </message>
</context>
<context>
    <name>SidebarAppFooter</name>
    <message>
        <source>Versione %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>SidebarRow</name>
    <message>
        <source>Aggiornamento disponibile</source>
        <translation>Update available</translation>
    </message>
</context>
<context>
    <name>StackLayout</name>
    <message>
        <source>+%lld altre</source>
        <translation>+%lld more</translation>
    </message>
</context>
<context>
    <name>StartupSettings</name>
    <message>
        <source>Quillanthor parte da solo quando accedi.</source>
        <translation>Quillanthor starts by itself when you log in.</translation>
    </message>
    <message>
        <source>Apri…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Apri all&apos;avvio del computer</source>
        <translation>Open when the computer starts</translation>
    </message>
    <message>
        <source>Da approvare nelle impostazioni di avvio del sistema.</source>
        <translation>Needs approval in the system’s startup settings.</translation>
    </message>
    <message>
        <source>Non riesco ad aggiungerla alle applicazioni di avvio.</source>
        <translation>I can’t add it to the startup applications.</translation>
    </message>
</context>
<context>
    <name>SystemBanners</name>
    <message>
        <source>Questo desktop non permette di nascondere i banner delle singole app: restano come sono.</source>
        <translation>This desktop can&apos;t hide the banners of single apps: they stay as they are.</translation>
    </message>
    <message>
        <source>Preferenze delle notifiche non trovate: serve l&apos;Accesso completo al disco.</source>
        <translation>Notification preferences not found: Full Disk Access is needed.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di GNOME.</source>
        <translation>Can&apos;t change the GNOME notification settings.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le preferenze delle notifiche del sistema.</source>
        <translation>I can’t change the system’s notification preferences.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di KDE Plasma.</source>
        <translation>Can&apos;t change the KDE Plasma notification settings.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di Xfce.</source>
        <translation>Can&apos;t change the Xfce notification settings.</translation>
    </message>
</context>
<context>
    <name>TrayCard</name>
    <message>
        <source>Vassoio</source>
        <translation>Tray</translation>
    </message>
    <message>
        <source>Chiudi il vassoio</source>
        <translation>Close the tray</translation>
    </message>
    <message>
        <source>Rilascia in una cartella</source>
        <translation>Drop into a folder</translation>
    </message>
    <message>
        <source>Spostato</source>
        <translation>Moved</translation>
    </message>
    <message>
        <source>Spostati</source>
        <translation>Moved</translation>
    </message>
    <message>
        <source>Copiato</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>Copiati</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>Inviato</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>1 elemento spostato nella cartella</source>
        <translation>1 item moved to the folder</translation>
    </message>
    <message>
        <source>%Ln elementi spostati nella cartella</source>
        <translation>%Ln items moved to the folder</translation>
    </message>
    <message>
        <source>1 elemento copiato nella cartella</source>
        <translation>1 item copied to the folder</translation>
    </message>
    <message>
        <source>%Ln elementi copiati nella cartella</source>
        <translation>%Ln items copied to the folder</translation>
    </message>
    <message>
        <source>Invio non riuscito: il dispositivo non è raggiungibile</source>
        <translation>Not sent: the device can’t be reached</translation>
    </message>
    <message>
        <source>Invio al dispositivo…</source>
        <translation>Sending to the device…</translation>
    </message>
    <message>
        <source>1 elemento inviato al dispositivo</source>
        <translation>1 item sent to the device</translation>
    </message>
    <message>
        <source>%Ln elementi inviati al dispositivo</source>
        <translation>%Ln items sent to the device</translation>
    </message>
</context>
<context>
    <name>TrayDropDelegate</name>
    <message>
        <source>Troppi file: il vassoio ne tiene al massimo %1</source>
        <translation>Too many files: the tray holds at most %1</translation>
    </message>
    <message>
        <source>Troppo grande: il vassoio salva al massimo %1 MB</source>
        <translation>Too large: the tray saves at most %1 MB</translation>
    </message>
</context>
<context>
    <name>TrayJob</name>
    <message>
        <source>Creo lo ZIP…</source>
        <translation>Creating the ZIP…</translation>
    </message>
    <message>
        <source>Riduco il PDF…</source>
        <translation>Reducing the PDF…</translation>
    </message>
    <message>
        <source>Converto…</source>
        <translation>Converting…</translation>
    </message>
</context>
<context>
    <name>TrayJobView</name>
    <message>
        <source>Scarica</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Copia in Download e mostra nel gestore dei file</source>
        <translation>Copy to Downloads and show in the file manager</translation>
    </message>
</context>
<context>
    <name>TrayMorphItem</name>
    <message>
        <source>Mostra i file</source>
        <translation>Show the files</translation>
    </message>
</context>
<context>
    <name>TrayPileDragSource</name>
    <message>
        <source>Clic per vedere i file · Trascina in una cartella per spostarli</source>
        <translation>Click to see the files · Drag to a folder to move them</translation>
    </message>
</context>
<context>
    <name>TraySentView</name>
    <message>
        <source>Vassoio</source>
        <translation>Tray</translation>
    </message>
</context>
<context>
    <name>TraySettings</name>
    <message>
        <source>Trascina i file sul notch</source>
        <translation>Drag files onto the notch</translation>
    </message>
    <message>
        <source>Salva in</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>ZIP, PDF ridotti e immagini convertite quando premi Scarica.</source>
        <translation>ZIPs, reduced PDFs and converted images when you press Download.</translation>
    </message>
    <message>
        <source>Chiedi ogni volta</source>
        <translation>Ask every time</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Scegli cartella…</source>
        <translation>Choose folder…</translation>
    </message>
    <message>
        <source>Scegli</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Rilasciali nel vassoio e inviali a un dispositivo vicino.</source>
        <translation>Drop them in the tray and send them to a nearby device.</translation>
    </message>
</context>
<context>
    <name>TrayToolBar</name>
    <message>
        <source>Indietro</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Tutti i file in Archivio.zip</source>
        <translation>All files in Archive.zip</translation>
    </message>
    <message>
        <source>Crea ZIP</source>
        <translation>Create ZIP</translation>
    </message>
    <message>
        <source>Crea lo ZIP accanto al file</source>
        <translation>Create the ZIP next to the file</translation>
    </message>
    <message>
        <source>ZIP unico</source>
        <translation>Single ZIP</translation>
    </message>
    <message>
        <source>Un unico ZIP</source>
        <translation>One single ZIP</translation>
    </message>
    <message>
        <source>ZIP per file</source>
        <translation>ZIP per file</translation>
    </message>
    <message>
        <source>Uno per file</source>
        <translation>One per file</translation>
    </message>
    <message>
        <source>Uno ZIP per ogni file</source>
        <translation>One ZIP for each file</translation>
    </message>
    <message>
        <source>Riduci PDF</source>
        <translation>Reduce PDF</translation>
    </message>
    <message>
        <source>Crea una copia più leggera del PDF (immagini compresse), accanto all&apos;originale</source>
        <translation>Create a lighter copy of the PDF (compressed images), next to the original</translation>
    </message>
    <message>
        <source>Le immagini in un PDF</source>
        <translation>The images in one PDF</translation>
    </message>
    <message>
        <source>Converti in %1</source>
        <translation>Convert to %1</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Richiudi la pila</source>
        <translation>Close the pile</translation>
    </message>
    <message>
        <source>Comprimi in ZIP</source>
        <translation>Compress to ZIP</translation>
    </message>
    <message>
        <source>Converti le immagini</source>
        <translation>Convert the images</translation>
    </message>
    <message>
        <source>Invia a %1</source>
        <translation>Send to %1</translation>
    </message>
    <message>
        <source>Copia i file: poi incollali in una cartella con Ctrl+V</source>
        <translation>Copy the files, then paste them into a folder with Ctrl+V</translation>
    </message>
</context>
<context>
    <name>TrayTrashButton</name>
    <message>
        <source>Togli dal vassoio (il file resta dov&apos;è)</source>
        <translation>Remove from tray (the file stays put)</translation>
    </message>
</context>
<context>
    <name>UpdateCelebrationCard</name>
    <message>
        <source>Goditi il nuovo aggiornamento</source>
        <translation>Enjoy the new update</translation>
    </message>
    <message>
        <source>(Maledetti bug)</source>
        <translation>(Those pesky bugs)</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>%1 %2 è pronto: clicca per vedere le novità.</source>
        <translation>%1 %2 is ready: click to see what&apos;s new.</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>Aggiornamento disponibile</source>
        <translation>Update available</translation>
    </message>
</context>
<context>
    <name>UpdateInstaller</name>
    <message>
        <source>Il file scaricato non è valido. Riprova tra poco.</source>
        <translation>The downloaded file isn&apos;t valid. Try again shortly.</translation>
    </message>
    <message>
        <source>L&apos;aggiornamento non ha la nostra firma: non lo installo.</source>
        <translation>The update doesn&apos;t carry our signature: not installing it.</translation>
    </message>
    <message>
        <source>Il file scaricato non è più nuovo della versione che hai.</source>
        <translation>The downloaded file isn&apos;t newer than your version.</translation>
    </message>
    <message>
        <source>Download non riuscito: sei connesso a internet?</source>
        <translation>Download failed: are you connected to the internet?</translation>
    </message>
    <message>
        <source>Non riesco a installare l&apos;aggiornamento. Riprova o scaricalo dal sito.</source>
        <translation>Can&apos;t install the update. Try again or download it from the website.</translation>
    </message>
</context>
<context>
    <name>UpdateSettings</name>
    <message>
        <source>Aggiornamenti</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>La tua versione</source>
        <translation>Your version</translation>
    </message>
    <message>
        <source>Versione %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Quillanthor %1 è disponibile</source>
        <translation>Quillanthor %1 is available</translation>
    </message>
    <message>
        <source>Novità della %1</source>
        <translation>What&apos;s new in %1</translation>
    </message>
    <message>
        <source>Controlla automaticamente</source>
        <translation>Check automatically</translation>
    </message>
    <message>
        <source>Ogni mezz&apos;ora; se c&apos;è una versione nuova te lo dice il notch.</source>
        <translation>Every half hour; the notch tells you when there&apos;s a new version.</translation>
    </message>
    <message>
        <source>Cerca aggiornamenti</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Controlla ora</source>
        <translation>Check now</translation>
    </message>
    <message>
        <source>Hai la %1. Si aggiorna in pochi secondi e si riapre da sola.</source>
        <translation>You have %1. It updates in a few seconds and reopens by itself.</translation>
    </message>
    <message>
        <source>Scarico l&apos;aggiornamento… %1%</source>
        <translation>Downloading the update… %1%</translation>
    </message>
    <message>
        <source>Ultimo controllo %1.</source>
        <translation>Last checked %1.</translation>
    </message>
    <message>
        <source>Nessuna novità · controllato %1.</source>
        <translation>Nothing new · checked %1.</translation>
    </message>
    <message>
        <source>Controllo e preparo l&apos;installazione…</source>
        <translation>Checking and preparing the install…</translation>
    </message>
    <message>
        <source>Fatto: Quillanthor si riapre aggiornata.</source>
        <translation>Done: Quillanthor reopens updated.</translation>
    </message>
    <message>
        <source>Non hai ancora controllato.</source>
        <translation>You haven&apos;t checked yet.</translation>
    </message>
    <message>
        <source>Controllo in corso…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>Non riesco a controllare: sei connesso a internet?</source>
        <translation>Can&apos;t check: are you connected to the internet?</translation>
    </message>
    <message>
        <source>Scarica</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Aggiorno…</source>
        <translation>Updating…</translation>
    </message>
    <message>
        <source>Da aggiornare</source>
        <translation>Update needed</translation>
    </message>
    <message>
        <source>Ultima versione</source>
        <translation>Latest version</translation>
    </message>
    <message>
        <source>adesso</source>
        <translation>just now</translation>
    </message>
    <message numerus="yes">
        <source>%n minuti fa</source>
        <translation>
            <numerusform>%n minute ago</numerusform>
            <numerusform>%n minutes ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ore fa</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n giorni fa</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message>
        <source>Hai la %1. La aggiorna il gestore dei pacchetti del sistema.</source>
        <translation>You have %1. The system’s package manager updates it.</translation>
    </message>
    <message>
        <source>Quillanthor è installata dal gestore dei pacchetti: si aggiorna con gli aggiornamenti del sistema. Le novità sono sulla pagina della versione.</source>
        <translation>Quillanthor was installed by the package manager: it updates with the system’s updates. What’s new is on the release page.</translation>
    </message>
    <message>
        <source>Per aggiornare con un clic, tieni Quillanthor in una cartella in cui puoi scrivere.</source>
        <translation>To update with one click, keep Quillanthor in a folder you can write to.</translation>
    </message>
    <message>
        <source>Apri la pagina</source>
        <translation>Open the page</translation>
    </message>
</context>
<context>
    <name>UsageHttpClient</name>
    <message>
        <source>indirizzo non sicuro</source>
        <translation>unsafe address</translation>
    </message>
    <message>
        <source>nessuna risposta in tempo</source>
        <translation>no answer in time</translation>
    </message>
</context>
<context>
    <name>VoiceMessageControl</name>
    <message>
        <source>Pausa</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Riproduci</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>VoicePlayer</name>
    <message>
        <source>nessun dispositivo di uscita</source>
        <translation>no output device</translation>
    </message>
    <message>
        <source>formato non supportato dal dispositivo</source>
        <translation>format not supported by the device</translation>
    </message>
</context>
<context>
    <name>WebMessenger</name>
    <message>
        <source>Su WhatsApp: Impostazioni › Dispositivi collegati › Collega un dispositivo.</source>
        <translation>On WhatsApp: Settings › Linked devices › Link a device.</translation>
    </message>
    <message>
        <source>Su Telegram: Impostazioni › Dispositivi › Collega dispositivo desktop.</source>
        <translation>On Telegram: Settings › Devices › Link desktop device.</translation>
    </message>
    <message>
        <source>La pagina non ha risposto in tempo</source>
        <translation>The page didn&apos;t answer in time</translation>
    </message>
    <message>
        <source>%1 Web non collegato</source>
        <translation>%1 Web not connected</translation>
    </message>
</context>
<context>
    <name>WebMessengerRows</name>
    <message>
        <source>Collega col codice QR.</source>
        <translation>Connect with the QR code.</translation>
    </message>
    <message>
        <source>Collega col codice QR. Fino ad allora le notifiche dell&apos;app %1 del computer non arrivano nel notch.</source>
        <translation>Connect with the QR code. Until then, notifications from the %1 app on this computer don&apos;t reach the notch.</translation>
    </message>
    <message>
        <source>Inquadra il codice col telefono</source>
        <translation>Scan the code with your phone</translation>
    </message>
    <message>
        <source>Il codice si aggiorna da solo.</source>
        <translation>The code refreshes by itself.</translation>
    </message>
    <message>
        <source>Mostra la pagina</source>
        <translation>Show the page</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Su WhatsApp: Impostazioni › Dispositivi collegati › Collega un dispositivo.</source>
        <translation>On WhatsApp: Settings › Linked devices › Link a device.</translation>
    </message>
    <message>
        <source>Su Telegram: Impostazioni › Dispositivi › Collega dispositivo desktop.</source>
        <translation>On Telegram: Settings › Devices › Link desktop device.</translation>
    </message>
    <message>
        <source>%1 chiede la password della verifica in due passaggi: scrivila nella pagina.</source>
        <translation>%1 asks for the two-step verification password: type it in the page.</translation>
    </message>
    <message>
        <source>%1 Web non si è caricato: %2</source>
        <translation>%1 Web didn&apos;t load: %2</translation>
    </message>
    <message>
        <source>Non collegato</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Caricamento…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>Da collegare</source>
        <translation>To connect</translation>
    </message>
    <message>
        <source>Serve la password</source>
        <translation>Password needed</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Collega…</source>
        <translation>Connect…</translation>
    </message>
    <message>
        <source>Scollega</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Nascondi</source>
        <translation>Hide</translation>
    </message>
</context>
<context>
    <name>WelcomeStep</name>
    <message>
        <source>Il tuo notch, ma </source>
        <translation>Your notch, but </translation>
    </message>
    <message>
        <source>tovrino.</source>
        <translation>tovrino.</translation>
    </message>
    <message>
        <source>Notifiche, musica, volume, file e dispositivi escono dal notch
come una goccia d&apos;inchiostro, e ci rientrano quando hai finito.</source>
        <translation>Notifications, music, volume, files and devices flow out of the notch
like a drop of ink, and back in when you&apos;re done.</translation>
    </message>
</context>
<context>
    <name>WhatsAppChatDriver</name>
    <message>
        <source>Serve il permesso Accessibilità</source>
        <translation>Accessibility permission needed</translation>
    </message>
    <message>
        <source>Chat senza nome</source>
        <translation>Chat with no name</translation>
    </message>
    <message>
        <source>WhatsApp non si è aperto</source>
        <translation>WhatsApp didn&apos;t open</translation>
    </message>
    <message>
        <source>WhatsApp non in esecuzione</source>
        <translation>WhatsApp not running</translation>
    </message>
    <message>
        <source>WhatsApp non è venuto davanti</source>
        <translation>WhatsApp didn&apos;t come to the front</translation>
    </message>
    <message>
        <source>Finestra di WhatsApp non leggibile</source>
        <translation>WhatsApp window unreadable</translation>
    </message>
    <message>
        <source>Chat non trovata tra le recenti di WhatsApp</source>
        <translation>Chat not among WhatsApp&apos;s recent ones</translation>
    </message>
    <message>
        <source>Più chat con lo stesso nome</source>
        <translation>Several chats with the same name</translation>
    </message>
    <message>
        <source>Non riesco ad aprire la chat</source>
        <translation>Can&apos;t open the chat</translation>
    </message>
    <message>
        <source>La chat aperta non corrisponde</source>
        <translation>The open chat doesn&apos;t match</translation>
    </message>
    <message>
        <source>C&apos;è una bozza nella chat: rispondi da WhatsApp</source>
        <translation>There&apos;s a draft in the chat: reply from WhatsApp</translation>
    </message>
    <message>
        <source>Non riesco a scrivere nella chat</source>
        <translation>Can&apos;t write in the chat</translation>
    </message>
    <message>
        <source>Invio annullato: la chat è cambiata</source>
        <translation>Sending cancelled: the chat changed</translation>
    </message>
</context>
<context>
    <name>WhatsAppPhoneSender</name>
    <message>
        <source>Serve il permesso Accessibilità per premere Invio</source>
        <translation>Accessibility permission needed to press Enter</translation>
    </message>
    <message>
        <source>Testo non valido</source>
        <translation>Invalid text</translation>
    </message>
    <message>
        <source>WhatsApp non si è aperto</source>
        <translation>WhatsApp didn&apos;t open</translation>
    </message>
    <message>
        <source>Invio annullato: WhatsApp non è più davanti</source>
        <translation>Sending cancelled: WhatsApp is no longer in front</translation>
    </message>
</context>
</TS>
