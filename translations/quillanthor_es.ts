<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="it">
<context>
    <name>AIAskCard</name>
    <message>
        <source>Nel terminale</source>
        <translation>En la terminal</translation>
    </message>
    <message>
        <source>Nega</source>
        <translation>Denegar</translation>
    </message>
    <message>
        <source>Consenti</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Mostra domanda</source>
        <translation>Ver pregunta</translation>
    </message>
    <message>
        <source>Apri</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Chiede il permesso</source>
        <translation>Pide permiso</translation>
    </message>
</context>
<context>
    <name>AIAskCenter</name>
    <message>
        <source>Non riesco ad aprire la porta locale per Claude Code.</source>
        <translation>No puedo abrir el puerto local para Claude Code.</translation>
    </message>
    <message>
        <source>Claude Code ha una domanda</source>
        <translation>Claude Code tiene una pregunta</translation>
    </message>
    <message>
        <source>Ha una domanda per te.</source>
        <translation>Tiene una pregunta para ti.</translation>
    </message>
    <message>
        <source>Claude Code chiede il permesso</source>
        <translation>Claude Code pide permiso</translation>
    </message>
    <message>
        <source>Claude Code ha bisogno di te</source>
        <translation>Claude Code te necesita</translation>
    </message>
    <message>
        <source>Claude Code ti sta aspettando</source>
        <translation>Claude Code te está esperando</translation>
    </message>
    <message>
        <source>Aspetta una tua risposta.</source>
        <translation>Espera tu respuesta.</translation>
    </message>
</context>
<context>
    <name>AILimitColumn</name>
    <message>
        <source>Reset sessione in </source>
        <translation>Reinicio de sesión en </translation>
    </message>
    <message>
        <source>Reset settimanale in </source>
        <translation>Reinicio semanal en </translation>
    </message>
    <message>
        <source>Reset %1 in</source>
        <translation>Reinicio de %1 en</translation>
    </message>
</context>
<context>
    <name>AILoginWindow</name>
    <message>
        <source>Accedi a %1 · Quillanthor</source>
        <translation>Acceder a %1 · Quillanthor</translation>
    </message>
</context>
<context>
    <name>AIQuestionOtherRow</name>
    <message>
        <source>Altro…</source>
        <translation>Otra…</translation>
    </message>
</context>
<context>
    <name>AIQuestionPanel</name>
    <message>
        <source>Richiudi</source>
        <translation>Contraer</translation>
    </message>
    <message>
        <source>Nel terminale</source>
        <translation>En la terminal</translation>
    </message>
    <message>
        <source>Lascia la domanda al terminale</source>
        <translation>Deja la pregunta a la terminal</translation>
    </message>
    <message>
        <source>Scrivi la tua risposta…</source>
        <translation>Escribe tu respuesta…</translation>
    </message>
    <message>
        <source>Altro…</source>
        <translation>Otro…</translation>
    </message>
</context>
<context>
    <name>AISendButton</name>
    <message>
        <source>Invia</source>
        <translation>Enviar</translation>
    </message>
</context>
<context>
    <name>AITool</name>
    <message>
        <source>Limiti, avvisi e notifiche.</source>
        <translation>Límites, avisos y notificaciones.</translation>
    </message>
    <message>
        <source>Limiti di Codex, avvisi e notifiche.</source>
        <translation>Límites de Codex, avisos y notificaciones.</translation>
    </message>
</context>
<context>
    <name>AIToolCard</name>
    <message>
        <source>Copia diagnostica</source>
        <translation>Copiar diagnóstico</translation>
    </message>
    <message>
        <source>Avvisi vicino al limite</source>
        <translation>Avisos cerca del límite</translation>
    </message>
    <message>
        <source>Al 90%, al 100% e quando si azzera.</source>
        <translation>Al 90%, al 100% y cuando se reinicia.</translation>
    </message>
    <message>
        <source>Richieste di Claude Code</source>
        <translation>Solicitudes de Claude Code</translation>
    </message>
    <message>
        <source>Mostrale nel notch.</source>
        <translation>Muéstralas en el notch.</translation>
    </message>
    <message>
        <source>Scollega</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Collega</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Non riesco a leggere i limiti.</source>
        <translation>No puedo leer los límites.</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Accedi a %1</source>
        <translation>Acceder a %1</translation>
    </message>
    <message>
        <source>Notifiche di %1</source>
        <translation>Notificaciones de %1</translation>
    </message>
    <message>
        <source>Permessi e domande di Claude Code, con risposta direttamente dal notch.</source>
        <translation>Permisos y preguntas de Claude Code, respondidos desde el notch.</translation>
    </message>
</context>
<context>
    <name>AIUsageCard</name>
    <message>
        <source>Consumi</source>
        <translation>Consumo</translation>
    </message>
    <message>
        <source>Corrente</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Settimanale</source>
        <translation>Semanal</translation>
    </message>
</context>
<context>
    <name>AIUsageCardInfo</name>
    <message>
        <source>Limite sessione ripristinato</source>
        <translation>Límite de sesión reiniciado</translation>
    </message>
    <message>
        <source>Limite settimanale ripristinato</source>
        <translation>Límite semanal reiniciado</translation>
    </message>
    <message>
        <source>del modello</source>
        <translation>del modelo</translation>
    </message>
    <message>
        <source>Limite %1 ripristinato</source>
        <translation>Límite de %1 reiniciado</translation>
    </message>
</context>
<context>
    <name>AIUsageCards</name>
    <message>
        <source>Consumi</source>
        <translation>Consumo</translation>
    </message>
</context>
<context>
    <name>AIUsageError</name>
    <message>
        <source>errore HTTP %1</source>
        <translation>error HTTP %1</translation>
    </message>
    <message>
        <source>accesso non trovato</source>
        <translation>sesión no encontrada</translation>
    </message>
    <message>
        <source>permesso del Portachiavi negato</source>
        <translation>acceso al llavero denegado</translation>
    </message>
    <message>
        <source>accesso scaduto</source>
        <translation>sesión caducada</translation>
    </message>
    <message>
        <source>serve l&apos;accesso</source>
        <translation>requiere acceso</translation>
    </message>
    <message>
        <source>troppe richieste, riprovo tra qualche minuto</source>
        <translation>demasiadas solicitudes, reintento en unos minutos</translation>
    </message>
    <message>
        <source>richiesta bloccata dal sito</source>
        <translation>solicitud bloqueada por el sitio</translation>
    </message>
    <message>
        <source>risposta non riconosciuta</source>
        <translation>respuesta no reconocida</translation>
    </message>
</context>
<context>
    <name>AIUsageLimit</name>
    <message>
        <source>Corrente</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Settimanale</source>
        <translation>Semanal</translation>
    </message>
</context>
<context>
    <name>AIUsageSnapshot</name>
    <message>
        <source>Prova</source>
        <translation>Prueba</translation>
    </message>
</context>
<context>
    <name>AIUsageTexts</name>
    <message>
        <source>Tramite %1.</source>
        <translation>Mediante %1.</translation>
    </message>
    <message>
        <source>&apos;domani&apos; HH:mm</source>
        <translation>&apos;mañana&apos; HH:mm</translation>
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
        <translation>Haz clic para conectar tu cuenta</translation>
    </message>
    <message>
        <source>Sto leggendo i consumi…</source>
        <translation>Leyendo el consumo…</translation>
    </message>
    <message>
        <source>Non riesco a leggere i consumi</source>
        <translation>No puedo leer el consumo</translation>
    </message>
    <message>
        <source>Collegato.</source>
        <translation>Conectado.</translation>
    </message>
    <message>
        <source>Accedi per vedere i limiti.</source>
        <translation>Accede para ver los límites.</translation>
    </message>
    <message>
        <source>Non riesco a leggere i limiti.</source>
        <translation>No puedo leer los límites.</translation>
    </message>
</context>
<context>
    <name>AIWebSession</name>
    <message>
        <source>Non serve la password: inserisci l&apos;email e ti arriva un codice.</source>
        <translation>Sin contraseña: escribe tu correo y recibirás un código.</translation>
    </message>
    <message>
        <source>Le password salvate non si compilano qui: copiala dall&apos;app Password e incollala.</source>
        <translation>Aquí no se rellenan las contraseñas guardadas: cópiala de tu gestor de contraseñas y pégala.</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>Come il sistema</source>
        <translation>Como el sistema</translation>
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
        <translation>(sin asunto)</translation>
    </message>
    <message>
        <source>📷 Foto</source>
        <translation>📷 Foto</translation>
    </message>
    <message>
        <source>🎥 Video</source>
        <translation>🎥 Video</translation>
    </message>
    <message>
        <source>🎤 Messaggio vocale</source>
        <translation>🎤 Mensaje de voz</translation>
    </message>
    <message>
        <source>👤 Contatto</source>
        <translation>👤 Contacto</translation>
    </message>
    <message>
        <source>📍 Posizione</source>
        <translation>📍 Ubicación</translation>
    </message>
    <message>
        <source>📄 Documento</source>
        <translation>📄 Documento</translation>
    </message>
    <message>
        <source>Adesivo</source>
        <translation>Sticker</translation>
    </message>
    <message>
        <source>Nuovo messaggio</source>
        <translation>Nuevo mensaje</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>📎 Allegato</source>
        <translation>📎 Adjunto</translation>
    </message>
    <message>
        <source>📷 %1 foto</source>
        <translation>📷 %1 fotos</translation>
    </message>
</context>
<context>
    <name>AppPriority</name>
    <message>
        <source>Riunione</source>
        <translation>Reunión</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Música</translation>
    </message>
</context>
<context>
    <name>AppSearchRow</name>
    <message>
        <source>Cerca un&apos;app</source>
        <translation>Busca una app</translation>
    </message>
    <message>
        <source>Cancella la ricerca</source>
        <translation>Borrar la búsqueda</translation>
    </message>
</context>
<context>
    <name>AppearanceSettings</name>
    <message>
        <source>Le animazioni sono spente nelle impostazioni del sistema: &quot;Riduci movimento&quot; resta acceso.</source>
        <translation>Las animaciones están desactivadas en la configuración del sistema: &quot;Reducir movimiento&quot; sigue activado.</translation>
    </message>
    <message>
        <source>Feedback aptico</source>
        <translation>Respuesta háptica</translation>
    </message>
    <message>
        <source>Un colpetto sul trackpad mentre usi il notch.</source>
        <translation>Un toque suave en el trackpad al usar el notch.</translation>
    </message>
    <message>
        <source>Riduci movimento</source>
        <translation>Reducir movimiento</translation>
    </message>
    <message>
        <source>Niente rimbalzi né effetti elastici nelle animazioni.</source>
        <translation>Sin rebotes ni efectos elásticos en las animaciones.</translation>
    </message>
    <message>
        <source>Notch fisso sul monitor esterno</source>
        <translation>Notch fijo en el monitor externo</translation>
    </message>
    <message>
        <source>Area di notifica</source>
        <translation>Área de notificación</translation>
    </message>
    <message>
        <source>Accanto alla goccia compare un cerchio con la percentuale. Dal 90% diventa rosso.</source>
        <translation>Junto a la gota aparece un círculo con el porcentaje. Desde el 90% se vuelve rojo.</translation>
    </message>
    <message>
        <source>Cosa mostrare</source>
        <translation>Qué mostrar</translation>
    </message>
    <message>
        <source>Il limite AI accanto all&apos;icona.</source>
        <translation>El límite de IA junto al icono.</translation>
    </message>
    <message>
        <source>Collega</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Indicatore</source>
        <translation>Indicador</translation>
    </message>
    <message>
        <source>Tacche come nel notch, oppure un anello continuo.</source>
        <translation>Marcas como en el notch, o un anillo continuo.</translation>
    </message>
    <message>
        <source>Sfondo</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Come appare la pillola nella barra.</source>
        <translation>Cómo se ve la píldora en la barra.</translation>
    </message>
    <message>
        <source>Nessuno</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Collega %1 per vedere la percentuale.</source>
        <translation>Conecta %1 para ver el porcentaje.</translation>
    </message>
    <message>
        <source>Anello</source>
        <translation>Anillo</translation>
    </message>
    <message>
        <source>Tacche</source>
        <translation>Marcas</translation>
    </message>
    <message>
        <source>Fondo scuro</source>
        <translation>Fondo oscuro</translation>
    </message>
    <message>
        <source>Fondo opacizzato</source>
        <translation>Fondo esmerilado</translation>
    </message>
    <message>
        <source>A computer chiuso il notch apparirà sul monitor esterno.</source>
        <translation>Con el equipo cerrado, el notch aparece en el monitor externo.</translation>
    </message>
    <message>
        <source>Claude – Sessione corrente</source>
        <translation>Claude – Sesión actual</translation>
    </message>
    <message>
        <source>Claude – Sessione settimanale</source>
        <translation>Claude – Sesión semanal</translation>
    </message>
    <message>
        <source>Claude – Fable</source>
        <translation>Claude – Fable</translation>
    </message>
    <message>
        <source>ChatGPT – Sessione corrente</source>
        <translation>ChatGPT – Sesión actual</translation>
    </message>
    <message>
        <source>ChatGPT – Sessione settimanale</source>
        <translation>ChatGPT – Sesión semanal</translation>
    </message>
    <message>
        <source>ChatGPT – Modello</source>
        <translation>ChatGPT – Modelo</translation>
    </message>
    <message>
        <source>Non disponibile su questo computer.</source>
        <translation>No disponible en este ordenador.</translation>
    </message>
</context>
<context>
    <name>AppleScriptRun</name>
    <message>
        <source>nessuna risposta dopo 10 s</source>
        <translation>sin respuesta tras 10 s</translation>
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
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Contestar</translation>
    </message>
</context>
<context>
    <name>CardCloseButton</name>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>CardColors</name>
    <message>
        <source>Sinistro</source>
        <translation>Izquierdo</translation>
    </message>
    <message>
        <source>Destro</source>
        <translation>Derecho</translation>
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
        <translation>Actualización de software</translation>
    </message>
    <message>
        <source>Elementi in background</source>
        <translation>Elementos en segundo plano</translation>
    </message>
    <message>
        <source>1 nuova notifica</source>
        <translation>1 notificación nueva</translation>
    </message>
    <message>
        <source>Notifiche collegate</source>
        <translation>Notificaciones conectadas</translation>
    </message>
    <message>
        <source>Da ora le notifiche delle tue app arrivano qui nel notch.</source>
        <translation>Desde ahora, las notificaciones de tus apps llegan aquí, al notch.</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Reunión</translation>
    </message>
    <message>
        <source>Connesso</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Disconnesso</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Batería baja</translation>
    </message>
    <message>
        <source>Collega le tue notifiche</source>
        <translation>Conecta tus notificaciones</translation>
    </message>
    <message>
        <source>Clicca qui e attiva Quillanthor in Accesso completo al disco.</source>
        <translation>Haz clic aquí y activa Quillanthor en Acceso total al disco.</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Quillanthor è attivo</source>
        <translation>Quillanthor está activo</translation>
    </message>
    <message>
        <source>Notifiche, musica e dispositivi ora passano dal notch.</source>
        <translation>Notificaciones, música y dispositivos ahora pasan por el notch.</translation>
    </message>
    <message>
        <source>Messaggi</source>
        <translation>Mensajes</translation>
    </message>
    <message>
        <source>Ci vediamo alle 8 davanti al cinema? Ho già preso i biglietti</source>
        <translation>¿Nos vemos a las 8 delante del cine? Ya compré las entradas</translation>
    </message>
    <message>
        <source>Fattura di settembre</source>
        <translation>Factura de septiembre</translation>
    </message>
    <message>
        <source>In allegato trovi il riepilogo dei movimenti del mese.</source>
        <translation>Te adjunto el resumen de movimientos del mes.</translation>
    </message>
    <message>
        <source>Calendario</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <source>Call di progetto tra 10 minuti</source>
        <translation>Llamada del proyecto en 10 minutos</translation>
    </message>
    <message>
        <source>Sala Riunioni 2 · 15:30 – 16:00</source>
        <translation>Sala de reuniones 2 · 15:30 – 16:00</translation>
    </message>
    <message>
        <source>Batteria</source>
        <translation>Batería</translation>
    </message>
    <message>
        <source>Ricarica completata</source>
        <translation>Carga completada</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>In riproduzione</source>
        <translation>Reproduciendo</translation>
    </message>
    <message>
        <source>Nuovo brano aggiunto alla tua playlist</source>
        <translation>Nueva canción añadida a tu playlist</translation>
    </message>
    <message>
        <source>Riesci a entrare nella riunione? Stiamo condividendo lo schermo.</source>
        <translation>¿Puedes unirte a la reunión? Estamos compartiendo pantalla.</translation>
    </message>
    <message>
        <source>Re: Preventivo %1 · Ti allego la versione aggiornata.</source>
        <translation>Re: Presupuesto %1 · Te adjunto la versión actualizada.</translation>
    </message>
    <message>
        <source>Risposta pronta</source>
        <translation>Respuesta lista</translation>
    </message>
    <message>
        <source>Ho finito l&apos;analisi: trovi il riepilogo nella conversazione.</source>
        <translation>Terminé el análisis: el resumen está en la conversación.</translation>
    </message>
    <message>
        <source>Ho provato la nuova animazione, è super fluida!</source>
        <translation>Probé la nueva animación, ¡es superfluida!</translation>
    </message>
    <message>
        <source>Build riuscita</source>
        <translation>Compilación correcta</translation>
    </message>
    <message>
        <source>Quillanthor · compilato in 12,4 s senza errori</source>
        <translation>Quillanthor · compilado en 12,4 s sin errores</translation>
    </message>
    <message>
        <source>Vassoio</source>
        <translation>Bandeja</translation>
    </message>
    <message>
        <source>Sistema</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Il computer è carico al 100%.</source>
        <translation>El equipo está cargado al 100%.</translation>
    </message>
    <message>
        <source>%1 (#sviluppo, Quillanthor)</source>
        <translation>%1 (#desarrollo, Quillanthor)</translation>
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
        <translation>Texto oculto al compartir pantalla</translation>
    </message>
    <message>
        <source>1 notifica</source>
        <translation>1 notificación</translation>
    </message>
    <message>
        <source>%1 notifiche</source>
        <translation>%1 notificaciones</translation>
    </message>
    <message>
        <source>Nuova notifica</source>
        <translation>Nueva notificación</translation>
    </message>
</context>
<context>
    <name>ClickThroughServices</name>
    <message>
        <source>manca l&apos;Accessibilità</source>
        <translation>falta Accesibilidad</translation>
    </message>
</context>
<context>
    <name>ConnectionAlert</name>
    <message>
        <source>Di nuovo online</source>
        <translation>De nuevo en línea</translation>
    </message>
    <message>
        <source>Connessione</source>
        <translation>Conexión</translation>
    </message>
</context>
<context>
    <name>ConnectionCard</name>
    <message>
        <source>Connessione</source>
        <translation>Conexión</translation>
    </message>
</context>
<context>
    <name>ConnectionTexts</name>
    <message>
        <source>Di nuovo online</source>
        <translation>De nuevo en línea</translation>
    </message>
    <message>
        <source>Hotspot disconnesso</source>
        <translation>Hotspot desconectado</translation>
    </message>
    <message>
        <source>Wi‑Fi disconnesso</source>
        <translation>Wi‑Fi desconectado</translation>
    </message>
    <message>
        <source>Connessione persa</source>
        <translation>Conexión perdida</translation>
    </message>
    <message>
        <source>Wi‑Fi «%1»</source>
        <translation>Wi‑Fi «%1»</translation>
    </message>
    <message>
        <source>Connesso al Wi‑Fi</source>
        <translation>Conectado al Wi‑Fi</translation>
    </message>
    <message>
        <source>Hotspot «%1»</source>
        <translation>Hotspot «%1»</translation>
    </message>
    <message>
        <source>Connesso all&apos;hotspot</source>
        <translation>Conectado al hotspot</translation>
    </message>
    <message>
        <source>Connesso via cavo</source>
        <translation>Conectado por cable</translation>
    </message>
    <message>
        <source>Connessione ripristinata</source>
        <translation>Conexión restablecida</translation>
    </message>
    <message>
        <source>Sei ancora online via cavo</source>
        <translation>Sigues en línea por cable</translation>
    </message>
    <message>
        <source>Wi‑Fi «%1» disconnesso</source>
        <translation>Wi‑Fi «%1» desconectado</translation>
    </message>
    <message>
        <source>«%1» non raggiungibile</source>
        <translation>«%1» inaccesible</translation>
    </message>
    <message>
        <source>Nessuna connessione a Internet</source>
        <translation>Sin conexión a Internet</translation>
    </message>
    <message>
        <source>Cavo di rete scollegato</source>
        <translation>Cable de red desconectado</translation>
    </message>
    <message>
        <source>Nessuna rete disponibile</source>
        <translation>No hay redes disponibles</translation>
    </message>
</context>
<context>
    <name>CopyButton</name>
    <message>
        <source>Copiata</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copia</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>DemoCard</name>
    <message>
        <source>1 notifica persa</source>
        <translation>1 notificación perdida</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Notificaciones perdidas</translation>
    </message>
    <message numerus="yes">
        <source>%n notifiche perse</source>
        <translation>
            <numerusform>%n notificación perdida</numerusform>
            <numerusform>%n notificaciones perdidas</numerusform>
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
        <translation>No molestar</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Concentración</translation>
    </message>
</context>
<context>
    <name>DeviceCard</name>
    <message>
        <source>Sinistro</source>
        <translation>Izquierdo</translation>
    </message>
    <message>
        <source>Destro</source>
        <translation>Derecho</translation>
    </message>
    <message>
        <source>Connesso · batteria bassa</source>
        <translation>Conectado · batería baja</translation>
    </message>
    <message>
        <source>Connesso</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Batteria quasi scarica</source>
        <translation>Batería casi agotada</translation>
    </message>
    <message>
        <source>Batteria scarica, ricaricalo</source>
        <translation>Batería agotada, cárgalo</translation>
    </message>
    <message>
        <source>Spento: batteria esaurita</source>
        <translation>Apagado: sin batería</translation>
    </message>
    <message>
        <source>Disconnesso</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Dispositivo collegato</source>
        <translation>Dispositivo conectado</translation>
    </message>
    <message>
        <source>Dispositivo disconnesso</source>
        <translation>Dispositivo desconectado</translation>
    </message>
    <message>
        <source>Batteria del dispositivo</source>
        <translation>Batería del dispositivo</translation>
    </message>
</context>
<context>
    <name>DeviceMonitor</name>
    <message>
        <source>Dispositivo</source>
        <translation>Dispositivo</translation>
    </message>
</context>
<context>
    <name>DeviceSettings</name>
    <message>
        <source>Avvisi batteria</source>
        <translation>Avisos de batería</translation>
    </message>
    <message>
        <source>Al 20%, al 10% e quando si spegne.</source>
        <translation>Al 20%, al 10% y cuando se apaga.</translation>
    </message>
    <message>
        <source>Nessuna batteria</source>
        <translation>Sin batería</translation>
    </message>
    <message>
        <source>Alimentatore collegato</source>
        <translation>Cargador conectado</translation>
    </message>
    <message>
        <source>Percentuale e tempo alla carica completa.</source>
        <translation>Porcentaje y tiempo hasta la carga completa.</translation>
    </message>
    <message>
        <source>Carica completa</source>
        <translation>Carga completa</translation>
    </message>
    <message>
        <source>Al 100% o al limite di carica.</source>
        <translation>Al 100% o al límite de carga.</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Batería baja</translation>
    </message>
    <message>
        <source>Al 20% e al 10%.</source>
        <translation>Al 20% y al 10%.</translation>
    </message>
    <message>
        <source>Connessione</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>Connessione persa</source>
        <translation>Conexión perdida</translation>
    </message>
    <message>
        <source>Wi‑Fi, hotspot o cavo che cade, e quando torna.</source>
        <translation>Wi‑Fi, hotspot o cable que se cae, y cuando vuelve.</translation>
    </message>
    <message>
        <source>Dispositivo Bluetooth disconnesso</source>
        <translation>Dispositivo Bluetooth desconectado</translation>
    </message>
    <message>
        <source>Cuffie, mouse o tastiera che perdono la connessione.</source>
        <translation>Auriculares, mouse o teclado que pierden la conexión.</translation>
    </message>
    <message>
        <source>Smartphone</source>
        <translation>Smartphone</translation>
    </message>
    <message>
        <source>Smartphone collegato via cavo</source>
        <translation>Smartphone conectado por cable</translation>
    </message>
    <message>
        <source>Notifica per dispositivo collegato.</source>
        <translation>Aviso al conectar un dispositivo.</translation>
    </message>
    <message>
        <source>Batteria del computer</source>
        <translation>Batería del equipo</translation>
    </message>
    <message>
        <source>Questo computer non ha una batteria.</source>
        <translation>Este equipo no tiene batería.</translation>
    </message>
</context>
<context>
    <name>DoneStep</name>
    <message>
        <source>Dai al notch
qualcosa da </source>
        <translation>Dale al notch
algo que </translation>
    </message>
    <message>
        <source>fare.</source>
        <translation>hacer.</translation>
    </message>
    <message>
        <source>Quillanthor ora vive nel notch.
Le impostazioni si aprono con un clic destro sul notch.</source>
        <translation>Quillanthor ahora vive en el notch.
Los ajustes se abren con un clic derecho en el notch.</translation>
    </message>
    <message>
        <source>I permessi mancanti li trovi in Impostazioni › Permessi,
con un clic destro sul notch.</source>
        <translation>Los permisos que faltan están en Ajustes › Permisos,
con un clic derecho en el notch.</translation>
    </message>
</context>
<context>
    <name>DraggableAppIcon</name>
    <message>
        <source>Trascinami nell&apos;elenco</source>
        <translation>Arrástrame a la lista</translation>
    </message>
</context>
<context>
    <name>EmojiButton</name>
    <message>
        <source>Reagisci</source>
        <translation>Reaccionar</translation>
    </message>
</context>
<context>
    <name>EmptyTraySlot</name>
    <message>
        <source>Rilascia qui</source>
        <translation>Suelta aquí</translation>
    </message>
</context>
<context>
    <name>FeaturesPage</name>
    <message>
        <source>Tutto scende dal </source>
        <translation>Todo baja del </translation>
    </message>
    <message>
        <source>Le tue app, </source>
        <translation>Tus apps, </translation>
    </message>
    <message>
        <source>dentro.</source>
        <translation>dentro.</translation>
    </message>
    <message>
        <source>Riunioni, intelligenza artificiale e batterie, sempre a colpo d&apos;occhio.</source>
        <translation>Reuniones, IA y baterías, siempre a la vista.</translation>
    </message>
    <message>
        <source>Quello che prima era uno spazio vuoto diventa il centro del tuo computer.</source>
        <translation>Lo que antes era un espacio vacío se vuelve el centro de tu equipo.</translation>
    </message>
</context>
<context>
    <name>FeedbackSentCard</name>
    <message>
        <source>Messaggio inviato</source>
        <translation>Mensaje enviado</translation>
    </message>
    <message>
        <source>(Ora li sistemiamo noi)</source>
        <translation>(Ahora los arreglamos)</translation>
    </message>
    <message>
        <source>Grazie per l&apos;idea!</source>
        <translation>¡Gracias por la idea!</translation>
    </message>
    <message>
        <source>Grazie, ci fa molto piacere!</source>
        <translation>¡Gracias, nos alegra mucho!</translation>
    </message>
    <message>
        <source>Grazie, ti leggiamo presto.</source>
        <translation>Gracias, lo leeremos pronto.</translation>
    </message>
</context>
<context>
    <name>FeedbackSettings</name>
    <message>
        <source>Assistenza</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <source>Di cosa si tratta?</source>
        <translation>¿De qué se trata?</translation>
    </message>
    <message>
        <source>Scrivici se qualcosa non funziona.</source>
        <translation>Escríbenos si algo no funciona.</translation>
    </message>
    <message>
        <source>La tua email (facoltativa, per risponderti)</source>
        <translation>Tu correo (opcional, para responderte)</translation>
    </message>
    <message>
        <source>Scrivi qui il tuo messaggio…</source>
        <translation>Escribe aquí tu mensaje…</translation>
    </message>
    <message>
        <source>Sito web</source>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacidad</translation>
    </message>
    <message>
        <source>Termini d&apos;uso</source>
        <translation>Términos de uso</translation>
    </message>
    <message>
        <source>Bug</source>
        <translation>Errores</translation>
    </message>
    <message>
        <source>Idee</source>
        <translation>Ideas</translation>
    </message>
    <message>
        <source>Apprezzamenti</source>
        <translation>Elogios</translation>
    </message>
    <message>
        <source>Altro</source>
        <translation>Otro</translation>
    </message>
    <message>
        <source>Accetto l&apos;[informativa sulla privacy](privacy)</source>
        <translation>Acepto la [política de privacidad](privacy)</translation>
    </message>
    <message>
        <source>Invio…</source>
        <translation>Enviando…</translation>
    </message>
    <message>
        <source>Invia</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Non sono riuscito a inviare: controlla la connessione e riprova.</source>
        <translation>No se pudo enviar: revisa la conexión y reintenta.</translation>
    </message>
</context>
<context>
    <name>FileTray</name>
    <message>
        <source>Non riuscito</source>
        <translation>Falló</translation>
    </message>
    <message>
        <source>Questo PDF non si riduce di più</source>
        <translation>Este PDF no se puede reducir más</translation>
    </message>
    <message>
        <source>Sono già in quel formato</source>
        <translation>Ya están en ese formato</translation>
    </message>
    <message>
        <source>ZIP creato</source>
        <translation>ZIP creado</translation>
    </message>
    <message>
        <source>PDF ridotto</source>
        <translation>PDF reducido</translation>
    </message>
    <message>
        <source>Convertito</source>
        <translation>Convertido</translation>
    </message>
    <message numerus="yes">
        <source>%n ZIP creati</source>
        <translation>
            <numerusform>%n ZIP creado</numerusform>
            <numerusform>%n ZIP creados</numerusform>
        </translation>
    </message>
    <message>
        <source>PDF ridotto del %1%</source>
        <translation>PDF reducido un %1%</translation>
    </message>
    <message numerus="yes">
        <source>%n PDF ridotti del %1%</source>
        <translation>
            <numerusform>%n PDF reducido un %1%</numerusform>
            <numerusform>%n PDF reducidos un %1%</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n PDF ridotti</source>
        <translation>
            <numerusform>%n PDF reducido</numerusform>
            <numerusform>%n PDF reducidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n convertiti</source>
        <translation>
            <numerusform>%n convertido</numerusform>
            <numerusform>%n convertidos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FocusHUDContent</name>
    <message>
        <source>Attivata</source>
        <translation>Activada</translation>
    </message>
    <message>
        <source>Disattivata</source>
        <translation>Desactivada</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Quando tiri giù il notch</source>
        <translation>Al bajar el notch</translation>
    </message>
    <message>
        <source>Premi sul notch e trascina in basso.</source>
        <translation>Pulsa el notch y arrastra abajo.</translation>
    </message>
    <message>
        <source>Interazione Notch</source>
        <translation>Uso del notch</translation>
    </message>
    <message>
        <source>Player al passaggio del mouse</source>
        <translation>Reproductor al pasar el cursor</translation>
    </message>
    <message>
        <source>Passa il mouse sul notch mentre ascolti musica.</source>
        <translation>Pasa el cursor por el notch mientras escuchas música.</translation>
    </message>
    <message>
        <source>Consumi AI al passaggio del mouse</source>
        <translation>Consumo de IA al pasar el cursor</translation>
    </message>
    <message>
        <source>Passa il mouse sopra al notch per vedere i limiti</source>
        <translation>Pasa el cursor por el notch para ver los límites</translation>
    </message>
    <message>
        <source>Teams, Zoom, Google Meet e le chiamate di Discord, quando la finestra non si vede.</source>
        <translation>Teams, Zoom, Google Meet y las llamadas de Discord, cuando la ventana no se ve.</translation>
    </message>
    <message>
        <source>Controlli delle riunioni</source>
        <translation>Controles de reunión</translation>
    </message>
    <message>
        <source>Microfono, videocamera e schermo dal notch.</source>
        <translation>Micrófono, cámara y pantalla desde el notch.</translation>
    </message>
    <message>
        <source>Il notch resta visibile anche sulla schermata di blocco.</source>
        <translation>El notch sigue visible también en la pantalla de bloqueo.</translation>
    </message>
    <message>
        <source>Lucchetto e sblocco</source>
        <translation>Candado y desbloqueo</translation>
    </message>
    <message>
        <source>Ripristina impostazioni</source>
        <translation>Restablecer ajustes</translation>
    </message>
    <message>
        <source>Tutte le opzioni tornano come al primo avvio.</source>
        <translation>Todas las opciones vuelven a su estado inicial.</translation>
    </message>
    <message>
        <source>Ripristina…</source>
        <translation>Restablecer…</translation>
    </message>
    <message>
        <source>Il lucchetto si apre quando sblocchi il computer.</source>
        <translation>El candado se abre al desbloquear el equipo.</translation>
    </message>
    <message>
        <source>Restano gli strumenti AI collegati e i permessi del sistema.</source>
        <translation>Se mantienen las herramientas de IA conectadas y los permisos del sistema.</translation>
    </message>
</context>
<context>
    <name>Greeting</name>
    <message>
        <source>Ciao, a presto</source>
        <translation>Hasta pronto</translation>
    </message>
    <message>
        <source>Buongiorno</source>
        <translation>Buenos días</translation>
    </message>
    <message>
        <source>Buon pomeriggio</source>
        <translation>Buenas tardes</translation>
    </message>
    <message>
        <source>Buonasera</source>
        <translation>Buenas noches</translation>
    </message>
</context>
<context>
    <name>HUDSettings</name>
    <message>
        <source>Volume e luminosità nel notch</source>
        <translation>Volumen y brillo en el notch</translation>
    </message>
    <message>
        <source>Il livello compare nel notch.</source>
        <translation>El nivel aparece en el notch.</translation>
    </message>
    <message>
        <source>Non attivo: i tasti del volume e della luminosità si possono prendere solo in una sessione X11 o XWayland.</source>
        <translation>No activo: las teclas de volumen y brillo solo se pueden tomar en una sesión X11 o XWayland.</translation>
    </message>
    <message>
        <source>Altri indicatori</source>
        <translation>Otros indicadores</translation>
    </message>
    <message>
        <source>Funziona con la maggior parte dei monitor USB-C, Thunderbolt e DisplayPort.</source>
        <translation>Funciona con la mayoría de los monitores USB-C, Thunderbolt y DisplayPort.</translation>
    </message>
    <message>
        <source>Monitor esterni</source>
        <translation>Monitores externos</translation>
    </message>
    <message>
        <source>Luminosità del monitor sotto il mouse.</source>
        <translation>Brillo del monitor bajo el cursor.</translation>
    </message>
    <message>
        <source>Blocco maiuscole</source>
        <translation>Bloq Mayús</translation>
    </message>
    <message>
        <source>Una goccia con ⇪ quando cambia.</source>
        <translation>Una gota con ⇪ cuando cambia.</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Concentración</translation>
    </message>
    <message>
        <source>Non disturbare e le altre modalità.</source>
        <translation>No molestar y los demás modos.</translation>
    </message>
    <message>
        <source>Stile</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <source>Al livello massimo l&apos;indicatore si gonfia e rimbalza.</source>
        <translation>Al nivel máximo, el indicador se hincha y rebota.</translation>
    </message>
    <message>
        <source>Cerchio</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Pillola</source>
        <translation>Píldora</translation>
    </message>
</context>
<context>
    <name>HUDStyle</name>
    <message>
        <source>SBLOCCATO · SBLOCCATO · </source>
        <translation>DESBLOQUEADO · DESBLOQUEADO · </translation>
    </message>
    <message>
        <source>Muto</source>
        <translation>Silencio</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Luminosità</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Sbloccato</source>
        <translation>Desbloqueado</translation>
    </message>
    <message>
        <source>Monitor esterno</source>
        <translation>Monitor externo</translation>
    </message>
    <message>
        <source>Maiuscole</source>
        <translation>Mayúsculas</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Concentración</translation>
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
        <translation>Copiar diagnóstico</translation>
    </message>
    <message>
        <source>Da incollare quando qualcosa non va.</source>
        <translation>Para pegar cuando algo falla.</translation>
    </message>
</context>
<context>
    <name>HookInstaller</name>
    <message>
        <source>Le impostazioni di Claude Code non sono leggibili: non le tocco.</source>
        <translation>No puedo leer los ajustes de Claude Code: no los toco.</translation>
    </message>
    <message>
        <source>Non riesco a scrivere le impostazioni di Claude Code.</source>
        <translation>No puedo escribir los ajustes de Claude Code.</translation>
    </message>
</context>
<context>
    <name>InviteChips</name>
    <message>
        <source>Rifiuta</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Forse</source>
        <translation>Quizás</translation>
    </message>
    <message>
        <source>Accetta</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>JoinChip</name>
    <message>
        <source>Partecipa</source>
        <translation>Unirse</translation>
    </message>
</context>
<context>
    <name>JoinEventCard</name>
    <message>
        <source>Partecipa</source>
        <translation>Unirse</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>LanguageSettings</name>
    <message>
        <source>Lingua</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Lingua dell&apos;app</source>
        <translation>Idioma de la app</translation>
    </message>
    <message>
        <source>Vale dal prossimo avvio di Quillanthor.</source>
        <translation>Se aplica al próximo inicio de Quillanthor.</translation>
    </message>
</context>
<context>
    <name>LinkFootnote</name>
    <message>
        <source>Le 5 app con più notifiche. Trascina: chi sta in alto passa avanti.</source>
        <translation>Las 5 apps con más notificaciones. Arrastra: la de arriba va primero.</translation>
    </message>
    <message>
        <source>vai qui</source>
        <translation>ve aquí</translation>
    </message>
    <message>
        <source>Se vuoi modificare le app che possono mandarti notifiche, %1.</source>
        <translation>Para cambiar qué apps pueden enviarte notificaciones, %1.</translation>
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
        <translation>Música</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Reunión</translation>
    </message>
</context>
<context>
    <name>MacBatteryAlert</name>
    <message>
        <source>Batteria</source>
        <translation>Batería</translation>
    </message>
</context>
<context>
    <name>MacBatteryCard</name>
    <message>
        <source>Batteria del computer</source>
        <translation>Batería del equipo</translation>
    </message>
</context>
<context>
    <name>MacBatteryTexts</name>
    <message>
        <source>Batteria quasi scarica</source>
        <translation>Batería casi agotada</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Batería baja</translation>
    </message>
    <message>
        <source>Carica completa</source>
        <translation>Carga completa</translation>
    </message>
    <message>
        <source>In carica</source>
        <translation>Cargando</translation>
    </message>
    <message>
        <source>Alimentatore collegato</source>
        <translation>Cargador conectado</translation>
    </message>
    <message>
        <source>Puoi scollegare l&apos;alimentatore</source>
        <translation>Puedes desconectar el cargador</translation>
    </message>
    <message>
        <source>Ricarica in pausa</source>
        <translation>Carga en pausa</translation>
    </message>
    <message>
        <source>Piena tra %1</source>
        <translation>Completa en %1</translation>
    </message>
    <message>
        <source>Circa %1 rimasti</source>
        <translation>Quedan unos %1</translation>
    </message>
    <message>
        <source>Collega l&apos;alimentatore</source>
        <translation>Conecta el cargador</translation>
    </message>
    <message>
        <source>Collega subito l&apos;alimentatore</source>
        <translation>Conecta ya el cargador</translation>
    </message>
</context>
<context>
    <name>MediaCard</name>
    <message>
        <source>Il tuo prossimo brano sta arrivando</source>
        <translation>Tu próxima canción está en camino</translation>
    </message>
</context>
<context>
    <name>MediaCardLayout</name>
    <message>
        <source>Musica</source>
        <translation>Música</translation>
    </message>
</context>
<context>
    <name>MediaMusicLayout</name>
    <message>
        <source>Brano precedente</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Brano successivo</source>
        <translation>Pista siguiente</translation>
    </message>
</context>
<context>
    <name>MediaPlayButton</name>
    <message>
        <source>Pausa</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Riproduci</source>
        <translation>Reproducir</translation>
    </message>
</context>
<context>
    <name>MediaViewRules</name>
    <message>
        <source>Vocale non ancora scaricato: aprilo nell&apos;app</source>
        <translation>Audio aún no descargado: ábrelo en la app</translation>
    </message>
    <message>
        <source>Scaricamento del vocale…</source>
        <translation>Descargando el audio…</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Ascolta il vocale</source>
        <translation>Escuchar el audio</translation>
    </message>
</context>
<context>
    <name>MeetingCard</name>
    <message>
        <source>Silenzia microfono</source>
        <translation>Silenciar micrófono</translation>
    </message>
    <message>
        <source>Disattiva videocamera</source>
        <translation>Desactivar cámara</translation>
    </message>
    <message>
        <source>Attiva videocamera</source>
        <translation>Activar cámara</translation>
    </message>
    <message>
        <source>Condividi lo schermo</source>
        <translation>Compartir pantalla</translation>
    </message>
    <message>
        <source>Disattiva l&apos;audio</source>
        <translation>Desactivar audio</translation>
    </message>
    <message>
        <source>Abbandona la chiamata</source>
        <translation>Salir de la llamada</translation>
    </message>
</context>
<context>
    <name>MeetingCards</name>
    <message>
        <source>In chiamata</source>
        <translation>En llamada</translation>
    </message>
    <message>
        <source>In riunione</source>
        <translation>En reunión</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Reunión</translation>
    </message>
    <message>
        <source>Sta per iniziare</source>
        <translation>A punto de empezar</translation>
    </message>
    <message>
        <source>È iniziata</source>
        <translation>Ha empezado</translation>
    </message>
    <message>
        <source>Inizia tra %1</source>
        <translation>Empieza en %1</translation>
    </message>
    <message>
        <source>Inizia tra %1 min</source>
        <translation>Empieza en %1 min</translation>
    </message>
    <message>
        <source>Entra nella riunione</source>
        <translation>Unirse a la reunión</translation>
    </message>
    <message>
        <source>Entra nella riunione (%1)</source>
        <translation>Unirse a la reunión (%1)</translation>
    </message>
    <message>
        <source>Accessibilità del desktop spenta</source>
        <translation>Accesibilidad del escritorio desactivada</translation>
    </message>
</context>
<context>
    <name>MeetingEnterButton</name>
    <message>
        <source>Entra nella riunione</source>
        <translation>Unirse a la reunión</translation>
    </message>
</context>
<context>
    <name>MeetingSoonCard</name>
    <message>
        <source>Entra</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>MenuPopover</name>
    <message>
        <source>Completa la configurazione…</source>
        <translation>Completar la configuración…</translation>
    </message>
    <message>
        <source>Consumi AI</source>
        <translation>Consumo de IA</translation>
    </message>
    <message>
        <source>Permessi</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>Concedi l&apos;accesso alle notifiche…</source>
        <translation>Permitir acceso a las notificaciones…</translation>
    </message>
    <message>
        <source>Controllo in corso…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>Non riesco a controllare. Riprova</source>
        <translation>No se pudo comprobar. Reintentar</translation>
    </message>
    <message>
        <source>Aggiorna alla %1</source>
        <translation>Actualizar a la %1</translation>
    </message>
    <message>
        <source>NUOVA</source>
        <translation>NUEVA</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Attiva pomodoro</source>
        <translation>Iniciar pomodoro</translation>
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
        <translation>Personalizar</translation>
    </message>
    <message>
        <source>Impostazioni…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Esci da Quillanthor</source>
        <translation>Salir de Quillanthor</translation>
    </message>
</context>
<context>
    <name>MissedClearButton</name>
    <message>
        <source>Cancella tutte</source>
        <translation>Borrar todas</translation>
    </message>
</context>
<context>
    <name>MissedList</name>
    <message>
        <source>Notifiche perse</source>
        <translation>Notificaciones perdidas</translation>
    </message>
</context>
<context>
    <name>MissedListCard</name>
    <message>
        <source>ora</source>
        <translation>ahora</translation>
    </message>
    <message>
        <source>%1 min fa</source>
        <translation>hace %1 min</translation>
    </message>
    <message>
        <source>ieri %1</source>
        <translation>ayer %1</translation>
    </message>
    <message>
        <source>Richiudi i messaggi</source>
        <translation>Contraer los mensajes</translation>
    </message>
    <message>
        <source>Mostra tutti i messaggi</source>
        <translation>Ver todos los mensajes</translation>
    </message>
</context>
<context>
    <name>MissedPillView</name>
    <message>
        <source>1 notifica persa</source>
        <translation>1 notificación perdida</translation>
    </message>
    <message numerus="yes">
        <source>%n notifiche perse</source>
        <translation>
            <numerusform>%n notificación perdida</numerusform>
            <numerusform>%n notificaciones perdidas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MissedRowRemove</name>
    <message>
        <source>Togli questa notifica</source>
        <translation>Quitar esta notificación</translation>
    </message>
</context>
<context>
    <name>NotchModel</name>
    <message>
        <source>1 nuova notifica</source>
        <translation>1 notificación nueva</translation>
    </message>
    <message>
        <source>%lld nuove notifiche</source>
        <translation>%lld notificaciones nuevas</translation>
    </message>
</context>
<context>
    <name>NotchPullAction</name>
    <message>
        <source>Niente</source>
        <translation>Nada</translation>
    </message>
    <message>
        <source>Mostra i consumi AI</source>
        <translation>Ver el consumo de IA</translation>
    </message>
    <message>
        <source>Apri il vassoio file</source>
        <translation>Abrir bandeja de archivos</translation>
    </message>
</context>
<context>
    <name>NotchSpinner</name>
    <message>
        <source>Caricamento</source>
        <translation>Cargando</translation>
    </message>
</context>
<context>
    <name>NotchTrayActions</name>
    <message>
        <source>Dove salvo il file?</source>
        <translation>¿Dónde guardo el archivo?</translation>
    </message>
    <message>
        <source>Salva qui</source>
        <translation>Guardar aquí</translation>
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
        <translation>No se encontraron apps</translation>
    </message>
    <message>
        <source>Serve l&apos;Accesso completo al disco.</source>
        <translation>Se necesita Acceso total al disco.</translation>
    </message>
    <message>
        <source>Nessuna app con questo nome</source>
        <translation>Ninguna app con ese nombre</translation>
    </message>
</context>
<context>
    <name>NotificationClickThrough</name>
    <message>
        <source>aperta la schermata esatta</source>
        <translation>abierta la pantalla exacta</translation>
    </message>
    <message>
        <source>aperta l&apos;app</source>
        <translation>abierta la app</translation>
    </message>
    <message>
        <source>errore</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Calendario</source>
        <translation>Calendario</translation>
    </message>
</context>
<context>
    <name>NotificationSettings</name>
    <message>
        <source>Mostra le notifiche delle app</source>
        <translation>Mostrar notificaciones de apps</translation>
    </message>
    <message>
        <source>Serve l&apos;Accesso completo al disco.</source>
        <translation>Se necesita Acceso total al disco.</translation>
    </message>
    <message>
        <source>Apri…</source>
        <translation>Abrir…</translation>
    </message>
    <message>
        <source>Durata</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Quanto resta aperta una notifica.</source>
        <translation>Cuánto dura una notificación.</translation>
    </message>
    <message>
        <source>Breve</source>
        <translation>Corta</translation>
    </message>
    <message>
        <source>Normale</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Lunga</source>
        <translation>Larga</translation>
    </message>
    <message>
        <source>Riunione in arrivo</source>
        <translation>Reunión próxima</translation>
    </message>
    <message>
        <source>Un minuto prima scende la card con «Entra» (serve il permesso Calendari).</source>
        <translation>Un minuto antes baja la tarjeta con «Entrar» (requiere el permiso Calendarios).</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Notificaciones perdidas</translation>
    </message>
    <message>
        <source>Una pillola con quelle che non hai aperto.</source>
        <translation>Una píldora con las que no abriste.</translation>
    </message>
    <message>
        <source>Le notifiche compaiono solo nel notch.</source>
        <translation>Las notificaciones solo aparecen en el notch.</translation>
    </message>
    <message>
        <source>Nascondi il testo se condividi</source>
        <translation>Ocultar el texto al compartir</translation>
    </message>
    <message>
        <source>Con lo schermo condiviso resta solo l&apos;app.</source>
        <translation>Con la pantalla compartida solo se ve la app.</translation>
    </message>
    <message>
        <source>Mostrale anche sulla schermata di blocco.</source>
        <translation>Muéstralas también en la pantalla de bloqueo.</translation>
    </message>
    <message>
        <source>Sul blocco schermo: app, numero di notifiche e &quot;Sblocca per leggere&quot;.</source>
        <translation>En la pantalla de bloqueo: app, número de notificaciones y &quot;Desbloquea para leer&quot;.</translation>
    </message>
    <message>
        <source>Mostra meno</source>
        <translation>Ver menos</translation>
    </message>
    <message>
        <source>Mostra tutte (%1)</source>
        <translation>Ver todas (%1)</translation>
    </message>
    <message>
        <source>Le app spente non compaiono nel notch.</source>
        <translation>Las apps desactivadas no aparecen en el notch.</translation>
    </message>
    <message>
        <source>Le notifiche del computer compaiono nel notch.</source>
        <translation>Las notificaciones del equipo aparecen en el notch.</translation>
    </message>
    <message>
        <source>Notifiche a computer bloccato</source>
        <translation>Notificaciones con el equipo bloqueado</translation>
    </message>
    <message>
        <source>Nascondi il testo a computer bloccato</source>
        <translation>Ocultar el texto con el equipo bloqueado</translation>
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
            <numerusform>%n app · desactivadas: %1</numerusform>
            <numerusform>%n apps · desactivadas: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Nascondi i banner del sistema</source>
        <translation>Ocultar los banners del sistema</translation>
    </message>
    <message>
        <source>Le app spente tornano ai banner del sistema.</source>
        <translation>Las apps desactivadas vuelven a los banners del sistema.</translation>
    </message>
</context>
<context>
    <name>NotificationText</name>
    <message>
        <source>ora</source>
        <translation>ahora</translation>
    </message>
    <message>
        <source>Partecipa</source>
        <translation>Unirse</translation>
    </message>
    <message>
        <source>Sblocca per leggere</source>
        <translation>Desbloquea para leer</translation>
    </message>
</context>
<context>
    <name>NotificationWatcher</name>
    <message>
        <source>Notifica</source>
        <translation>Notificación</translation>
    </message>
</context>
<context>
    <name>NowPlayingModel</name>
    <message>
        <source>Musica</source>
        <translation>Música</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>iPhone di Teodoro</source>
        <translation>iPhone de Teodoro</translation>
    </message>
    <message>
        <source>Notifiche</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Scendono dal notch, e rispondi da lì.</source>
        <translation>Bajan del notch y respondes desde ahí.</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>Spotify, Musica e video di YouTube.</source>
        <translation>Spotify, Música y videos de YouTube.</translation>
    </message>
    <message>
        <source>Volume e luminosità</source>
        <translation>Volumen y brillo</translation>
    </message>
    <message>
        <source>Dispositivi</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>AirPods, mouse e tastiere con la batteria.</source>
        <translation>AirPods, mouse y teclados con su batería.</translation>
    </message>
    <message>
        <source>Vassoio file</source>
        <translation>Bandeja de archivos</translation>
    </message>
    <message>
        <source>Riunioni</source>
        <translation>Reuniones</translation>
    </message>
    <message>
        <source>Microfono, video e schermo dal notch.</source>
        <translation>Micrófono, video y pantalla desde el notch.</translation>
    </message>
    <message>
        <source>Consumi AI</source>
        <translation>Consumo de IA</translation>
    </message>
    <message>
        <source>Limiti di Claude e ChatGPT, con avvisi.</source>
        <translation>Límites de Claude y ChatGPT, con avisos.</translation>
    </message>
    <message>
        <source>Carica completa e batteria bassa.</source>
        <translation>Carga completa y batería baja.</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Notificaciones perdidas</translation>
    </message>
    <message>
        <source>Quelle arrivate mentre eri via.</source>
        <translation>Las que llegaron mientras no estabas.</translation>
    </message>
    <message>
        <source>Smartphone</source>
        <translation>Smartphone</translation>
    </message>
    <message>
        <source>iPhone e Android col cavo.</source>
        <translation>iPhone y Android por cable.</translation>
    </message>
    <message>
        <source>Batteria dei dispositivi</source>
        <translation>Batería de dispositivos</translation>
    </message>
    <message>
        <source>Avviso se mouse e cuffie si scaricano.</source>
        <translation>Aviso si mouse o auriculares se descargan.</translation>
    </message>
    <message>
        <source>Batteria del computer</source>
        <translation>Batería del equipo</translation>
    </message>
    <message>
        <source>Inizia</source>
        <translation>Empezar</translation>
    </message>
    <message>
        <source>Continua</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Più tardi</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Inizia a usarlo</source>
        <translation>Empezar a usarlo</translation>
    </message>
    <message>
        <source>Accesso completo al disco</source>
        <translation>Acceso total al disco</translation>
    </message>
    <message>
        <source>Accessibilità</source>
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>Per leggere le notifiche delle app.</source>
        <translation>Para leer las notificaciones de las apps.</translation>
    </message>
    <message>
        <source>Per volume, luminosità e risposte rapide.</source>
        <translation>Para volumen, brillo y respuestas rápidas.</translation>
    </message>
    <message>
        <source>Per i dispositivi e la loro batteria.</source>
        <translation>Para los dispositivos y su batería.</translation>
    </message>
    <message>
        <source>Su Linux basta un servizio di notifiche attivo nella sessione.</source>
        <translation>En Linux basta un servicio de notificaciones activo en la sesión.</translation>
    </message>
    <message>
        <source>Trascina l&apos;icona nell&apos;elenco e attiva l&apos;interruttore.</source>
        <translation>Arrastra el icono a la lista y activa el interruptor.</translation>
    </message>
    <message>
        <source>Accendi il Bluetooth nelle impostazioni.</source>
        <translation>Activa el Bluetooth en los ajustes.</translation>
    </message>
    <message>
        <source>%1 di %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Pillola o cerchio, al posto di quelli del sistema.</source>
        <translation>Píldora o círculo, en lugar de los del sistema.</translation>
    </message>
    <message>
        <source>File sul notch: invio al telefono, ZIP, conversioni.</source>
        <translation>En el notch: envío al teléfono, ZIP, conversiones.</translation>
    </message>
    <message>
        <source>Un permesso e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>Un permiso y Quillanthor está completo. Sin cuenta, sin servidor.</translation>
    </message>
    <message>
        <source>Due permessi e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>Dos permisos y Quillanthor está completo. Sin cuenta, sin servidor.</translation>
    </message>
    <message>
        <source>Tre permessi e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>Tres permisos y Quillanthor está completo. Sin cuentas ni servidores.</translation>
    </message>
</context>
<context>
    <name>OnboardingContent</name>
    <message>
        <source>Indietro</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>OnboardingGuide</name>
    <message>
        <source>Torna alla presentazione</source>
        <translation>Volver a la presentación</translation>
    </message>
</context>
<context>
    <name>OpenVideoButton</name>
    <message>
        <source>Apri video</source>
        <translation>Abrir video</translation>
    </message>
</context>
<context>
    <name>PermissionCard</name>
    <message>
        <source>Attivo</source>
        <translation>Activo</translation>
    </message>
    <message>
        <source>Non serve su Linux</source>
        <translation>No hace falta en Linux</translation>
    </message>
    <message>
        <source>In attesa…</source>
        <translation>Esperando…</translation>
    </message>
    <message>
        <source>Concedi</source>
        <translation>Permitir</translation>
    </message>
</context>
<context>
    <name>PermissionsStep</name>
    <message>
        <source>Tutto resta sul tuo </source>
        <translation>Todo se queda en tu </translation>
    </message>
    <message>
        <source>computer.</source>
        <translation>equipo.</translation>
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
        <translation>Conectado por cable</translation>
    </message>
    <message>
        <source>Autorizza il computer sull&apos;iPhone</source>
        <translation>Confía en este equipo desde el iPhone</translation>
    </message>
    <message>
        <source>Carico · collegato al computer</source>
        <translation>Cargado · conectado al equipo</translation>
    </message>
    <message>
        <source>In carica dal computer</source>
        <translation>Cargando desde el equipo</translation>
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
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Ferma</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Tempo scaduto</source>
        <translation>Tiempo agotado</translation>
    </message>
    <message>
        <source>Pomodoro da %1 min completato</source>
        <translation>Pomodoro de %1 min completado</translation>
    </message>
    <message>
        <source>Ricomincia</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>Fermato</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>In pausa</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Concentrazione</source>
        <translation>Concentración</translation>
    </message>
    <message>
        <source>Riprendi</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pausa</translation>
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
        <translation>Minutos</translation>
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
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>PrioritySettings</name>
    <message>
        <source>Priorità delle notifiche</source>
        <translation>Prioridad de notificaciones</translation>
    </message>
    <message>
        <source>Ancora nessuna app</source>
        <translation>Aún no hay apps</translation>
    </message>
    <message>
        <source>Appaiono qui appena mandano una notifica.</source>
        <translation>Aparecen aquí en cuanto envían una notificación.</translation>
    </message>
    <message>
        <source>Prima</source>
        <translation>Primera</translation>
    </message>
    <message>
        <source>Priorità delle tab</source>
        <translation>Prioridad de pestañas</translation>
    </message>
    <message>
        <source>La prima sta davanti quando passi sul notch.</source>
        <translation>La primera queda delante al pasar por el notch.</translation>
    </message>
    <message>
        <source>Davanti</source>
        <translation>Delante</translation>
    </message>
</context>
<context>
    <name>PrivacySettings</name>
    <message>
        <source>Risulta mancante anche se è attivo? Togli Quillanthor con − e aggiungilo di nuovo. Se Automazione non compare o non si imposta, apri un&apos;app di musica: il banner di richiesta comparirà in automatico.</source>
        <translation>¿Aparece como pendiente aunque está activo? Quita Quillanthor con − y vuelve a añadirlo. Si Automatización no aparece o no se puede activar, abre una app de música: el aviso de solicitud saldrá solo.</translation>
    </message>
    <message>
        <source>Concesso</source>
        <translation>Concedido</translation>
    </message>
    <message>
        <source>Apri le impostazioni del sistema</source>
        <translation>Abrir la configuración del sistema</translation>
    </message>
    <message>
        <source>Applicazioni</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>Da concedere</source>
        <translation>Por conceder</translation>
    </message>
    <message>
        <source>Accesso completo al disco</source>
        <translation>Acceso total al disco</translation>
    </message>
    <message>
        <source>Per leggere le notifiche.</source>
        <translation>Para leer las notificaciones.</translation>
    </message>
    <message>
        <source>Su Linux basta un servizio di notifiche attivo nella sessione.</source>
        <translation>En Linux basta un servicio de notificaciones activo en la sesión.</translation>
    </message>
    <message>
        <source>Accessibilità</source>
        <translation>Accesibilidad</translation>
    </message>
    <message>
        <source>Per i dispositivi e la loro batteria.</source>
        <translation>Para los dispositivos y su batería.</translation>
    </message>
    <message>
        <source>Questo desktop non ha una pagina di impostazioni per il Bluetooth.</source>
        <translation>Este escritorio no tiene una página de ajustes para el Bluetooth.</translation>
    </message>
    <message>
        <source>Non disponibile su Linux</source>
        <translation>No disponible en Linux</translation>
    </message>
    <message>
        <source>Calendari</source>
        <translation>Calendarios</translation>
    </message>
    <message>
        <source>Per il pulsante Partecipa nelle notifiche delle riunioni.</source>
        <translation>Para el botón Unirse en las notificaciones de reuniones.</translation>
    </message>
    <message>
        <source>Per i comandi di Spotify e per rispondere da Messaggi.</source>
        <translation>Para controlar Spotify y responder desde Mensajes.</translation>
    </message>
    <message>
        <source>Automazione</source>
        <translation>Automatización</translation>
    </message>
    <message>
        <source>Per i comandi di Spotify e per rispondere da Messaggi. Già concesso? Apri Spotify e fai partire un brano: lo stato si aggiorna da solo.</source>
        <translation>Para controlar Spotify y responder desde Mensajes. ¿Ya lo concediste? Abre Spotify y reproduce una canción: el estado se actualiza solo.</translation>
    </message>
    <message>
        <source>Per leggere e premere i comandi delle riunioni e delle chat.</source>
        <translation>Para leer y pulsar los controles de las reuniones y los chats.</translation>
    </message>
    <message>
        <source>Le app Chromium ed Electron (Chrome, Teams, Discord, Slack) vanno avviate con --force-renderer-accessibility.</source>
        <translation>Las apps Chromium y Electron (Chrome, Teams, Discord, Slack) deben abrirse con --force-renderer-accessibility.</translation>
    </message>
    <message>
        <source>Non disponibile su questo desktop</source>
        <translation>No disponible en este escritorio</translation>
    </message>
    <message>
        <source>Nessun Evolution Data Server</source>
        <translation>Ningún Evolution Data Server</translation>
    </message>
    <message>
        <source>Su Linux i calendari si leggono da Evolution Data Server (Calendario di GNOME, Evolution, Account online).</source>
        <translation>En Linux los calendarios se leen de Evolution Data Server (Calendario de GNOME, Evolution, Cuentas en línea).</translation>
    </message>
    <message>
        <source>Lettura in corso</source>
        <translation>Leyendo</translation>
    </message>
    <message>
        <source>Per sostituire gli indicatori del sistema.</source>
        <translation>Para sustituir los indicadores del sistema.</translation>
    </message>
</context>
<context>
    <name>ReactChip</name>
    <message>
        <source>Reagisci</source>
        <translation>Reaccionar</translation>
    </message>
</context>
<context>
    <name>ReactionRow</name>
    <message>
        <source>Reazione inviata</source>
        <translation>Reacción enviada</translation>
    </message>
</context>
<context>
    <name>Reply</name>
    <message>
        <source>Consenti a Quillanthor di controllare Messaggi (Privacy › Automazione)</source>
        <translation>Permite que Quillanthor controle Mensajes (Privacidad › Automatización)</translation>
    </message>
    <message>
        <source>Messaggi non ha inviato la risposta</source>
        <translation>Mensajes no envió la respuesta</translation>
    </message>
    <message>
        <source>Chat non trovata in %1 Web</source>
        <translation>Chat no encontrado en %1 Web</translation>
    </message>
    <message>
        <source>Più chat con questo nome: rispondi da %1</source>
        <translation>Varios chats con este nombre: responde desde %1</translation>
    </message>
    <message>
        <source>C&apos;è una bozza in questa chat: rispondi da %1</source>
        <translation>Hay un borrador en este chat: responde desde %1</translation>
    </message>
    <message>
        <source>%1 Web non ha inviato la risposta</source>
        <translation>%1 Web no envió la respuesta</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp: forse non è partito</source>
        <translation>Revisa WhatsApp: puede que no se enviara</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp: %1</source>
        <translation>Revisa WhatsApp: %1</translation>
    </message>
    <message>
        <source>Controlla su Telegram: forse non è partito</source>
        <translation>Revisa Telegram: puede que no se enviara</translation>
    </message>
    <message>
        <source>Controlla su Telegram: %1</source>
        <translation>Revisa Telegram: %1</translation>
    </message>
    <message>
        <source>Chat non trovata in Telegram Web</source>
        <translation>Chat no encontrado en Telegram Web</translation>
    </message>
    <message>
        <source>Telegram Web non ha inviato la risposta</source>
        <translation>Telegram Web no envió la respuesta</translation>
    </message>
    <message>
        <source>Reazione non riuscita</source>
        <translation>No se pudo reaccionar</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp</source>
        <translation>Revisa WhatsApp</translation>
    </message>
</context>
<context>
    <name>ReplyChip</name>
    <message>
        <source>Rispondi</source>
        <translation>Responder</translation>
    </message>
</context>
<context>
    <name>ReplyStyleActions</name>
    <message>
        <source>Rispondi</source>
        <translation>Responder</translation>
    </message>
    <message>
        <source>Reagisci</source>
        <translation>Reaccionar</translation>
    </message>
</context>
<context>
    <name>ReplyTextArea</name>
    <message>
        <source>Rispondi a %1</source>
        <translation>Responder a %1</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Responder</translation>
    </message>
</context>
<context>
    <name>ReplyViewRules</name>
    <message>
        <source>Rispondi nel gruppo %1…</source>
        <translation>Responder en el grupo %1…</translation>
    </message>
    <message>
        <source>Rispondi a %1 su WhatsApp…</source>
        <translation>Responder a %1 en WhatsApp…</translation>
    </message>
    <message>
        <source>Rispondi a %1 su Telegram…</source>
        <translation>Responder a %1 en Telegram…</translation>
    </message>
    <message>
        <source>Rispondi a %1…</source>
        <translation>Responder a %1…</translation>
    </message>
</context>
<context>
    <name>ReplyViews</name>
    <message>
        <source>Invia</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Responder</translation>
    </message>
    <message>
        <source>Inviato a %1</source>
        <translation>Enviado a %1</translation>
    </message>
</context>
<context>
    <name>SettingsReset</name>
    <message>
        <source>Ripristinare le impostazioni?</source>
        <translation>¿Restablecer los ajustes?</translation>
    </message>
    <message>
        <source>Tutte le opzioni tornano come al primo avvio e Quillanthor si riapre. Gli strumenti AI collegati e i permessi di sistema restano.</source>
        <translation>Todas las opciones vuelven a su estado inicial y Quillanthor se reabre. Se conservan las herramientas de IA conectadas y los permisos del sistema.</translation>
    </message>
    <message>
        <source>Ripristina</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancelar</translation>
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
        <translation>Personalizar</translation>
    </message>
    <message>
        <source>Notifiche</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Dispositivi</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Vassoio file</source>
        <translation>Bandeja de archivos</translation>
    </message>
    <message>
        <source>Strumenti AI</source>
        <translation>Herramientas de IA</translation>
    </message>
    <message>
        <source>Permessi</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>Feedback &amp; Informazioni</source>
        <translation>Ayuda y comentarios</translation>
    </message>
</context>
<context>
    <name>SettingsSidebar</name>
    <message>
        <source>Sezioni</source>
        <translation>Secciones</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Impostazioni di Quillanthor</source>
        <translation>Ajustes de Quillanthor</translation>
    </message>
</context>
<context>
    <name>ShellCards</name>
    <message>
        <source>Goditi il nuovo aggiornamento</source>
        <translation>Disfruta de la nueva actualización</translation>
    </message>
    <message>
        <source>Hai già l&apos;ultima versione di Quillanthor!</source>
        <translation>¡Ya tienes la última versión de Quillanthor!</translation>
    </message>
</context>
<context>
    <name>SidebarAppFooter</name>
    <message>
        <source>Versione %1</source>
        <translation>Versión %1</translation>
    </message>
</context>
<context>
    <name>SidebarRow</name>
    <message>
        <source>Aggiornamento disponibile</source>
        <translation>Actualización disponible</translation>
    </message>
</context>
<context>
    <name>StackLayout</name>
    <message>
        <source>+%lld altre</source>
        <translation>+%lld más</translation>
    </message>
</context>
<context>
    <name>StartupSettings</name>
    <message>
        <source>Quillanthor parte da solo quando accedi.</source>
        <translation>Quillanthor se abre solo al iniciar sesión.</translation>
    </message>
    <message>
        <source>Apri…</source>
        <translation>Abrir…</translation>
    </message>
    <message>
        <source>Apri all&apos;avvio del computer</source>
        <translation>Abrir al iniciar el equipo</translation>
    </message>
    <message>
        <source>Da approvare nelle impostazioni di avvio del sistema.</source>
        <translation>Pendiente de aprobar en los ajustes de inicio del sistema.</translation>
    </message>
    <message>
        <source>Non riesco ad aggiungerla alle applicazioni di avvio.</source>
        <translation>No consigo añadirla a las aplicaciones de inicio.</translation>
    </message>
</context>
<context>
    <name>SystemBanners</name>
    <message>
        <source>Questo desktop non permette di nascondere i banner delle singole app: restano come sono.</source>
        <translation>Este escritorio no permite ocultar los banners de cada app: se quedan como están.</translation>
    </message>
    <message>
        <source>Preferenze delle notifiche non trovate: serve l&apos;Accesso completo al disco.</source>
        <translation>No se encontraron las preferencias de notificaciones: se necesita Acceso total al disco.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di GNOME.</source>
        <translation>No puedo cambiar los ajustes de notificaciones de GNOME.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le preferenze delle notifiche del sistema.</source>
        <translation>No consigo cambiar las preferencias de notificaciones del sistema.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di KDE Plasma.</source>
        <translation>No puedo cambiar los ajustes de notificaciones de KDE Plasma.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di Xfce.</source>
        <translation>No puedo cambiar los ajustes de notificaciones de Xfce.</translation>
    </message>
</context>
<context>
    <name>TrayCard</name>
    <message>
        <source>Vassoio</source>
        <translation>Bandeja</translation>
    </message>
    <message>
        <source>Chiudi il vassoio</source>
        <translation>Cerrar la bandeja</translation>
    </message>
    <message>
        <source>Rilascia in una cartella</source>
        <translation>Suelta en una carpeta</translation>
    </message>
    <message>
        <source>Spostato</source>
        <translation>Movido</translation>
    </message>
    <message>
        <source>Spostati</source>
        <translation>Movidos</translation>
    </message>
    <message>
        <source>Copiato</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copiati</source>
        <translation>Copiados</translation>
    </message>
    <message>
        <source>Inviato</source>
        <translation>Enviado</translation>
    </message>
    <message>
        <source>1 elemento spostato nella cartella</source>
        <translation>1 elemento movido a la carpeta</translation>
    </message>
    <message>
        <source>%Ln elementi spostati nella cartella</source>
        <translation>%Ln elementos movidos a la carpeta</translation>
    </message>
    <message>
        <source>1 elemento copiato nella cartella</source>
        <translation>1 elemento copiado en la carpeta</translation>
    </message>
    <message>
        <source>%Ln elementi copiati nella cartella</source>
        <translation>%Ln elementos copiados en la carpeta</translation>
    </message>
    <message>
        <source>Invio non riuscito: il dispositivo non è raggiungibile</source>
        <translation>No enviado: el dispositivo no está disponible</translation>
    </message>
    <message>
        <source>Invio al dispositivo…</source>
        <translation>Enviando al dispositivo…</translation>
    </message>
    <message>
        <source>1 elemento inviato al dispositivo</source>
        <translation>1 elemento enviado al dispositivo</translation>
    </message>
    <message>
        <source>%Ln elementi inviati al dispositivo</source>
        <translation>%Ln elementos enviados al dispositivo</translation>
    </message>
</context>
<context>
    <name>TrayDropDelegate</name>
    <message>
        <source>Troppi file: il vassoio ne tiene al massimo %1</source>
        <translation>Demasiados archivos: la bandeja admite como máximo %1</translation>
    </message>
    <message>
        <source>Troppo grande: il vassoio salva al massimo %1 MB</source>
        <translation>Demasiado grande: la bandeja guarda como máximo %1 MB</translation>
    </message>
</context>
<context>
    <name>TrayJob</name>
    <message>
        <source>Creo lo ZIP…</source>
        <translation>Creando el ZIP…</translation>
    </message>
    <message>
        <source>Riduco il PDF…</source>
        <translation>Reduciendo el PDF…</translation>
    </message>
    <message>
        <source>Converto…</source>
        <translation>Convirtiendo…</translation>
    </message>
</context>
<context>
    <name>TrayJobView</name>
    <message>
        <source>Scarica</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Copia in Download e mostra nel gestore dei file</source>
        <translation>Copiar en Descargas y mostrar en el gestor de archivos</translation>
    </message>
</context>
<context>
    <name>TrayMorphItem</name>
    <message>
        <source>Mostra i file</source>
        <translation>Ver los archivos</translation>
    </message>
</context>
<context>
    <name>TrayPileDragSource</name>
    <message>
        <source>Clic per vedere i file · Trascina in una cartella per spostarli</source>
        <translation>Clic para ver los archivos · Arrastra a una carpeta para moverlos</translation>
    </message>
</context>
<context>
    <name>TraySentView</name>
    <message>
        <source>Vassoio</source>
        <translation>Bandeja</translation>
    </message>
</context>
<context>
    <name>TraySettings</name>
    <message>
        <source>Trascina i file sul notch</source>
        <translation>Arrastra archivos al notch</translation>
    </message>
    <message>
        <source>Salva in</source>
        <translation>Guardar en</translation>
    </message>
    <message>
        <source>ZIP, PDF ridotti e immagini convertite quando premi Scarica.</source>
        <translation>ZIP, PDF reducidos e imágenes convertidas al pulsar Descargar.</translation>
    </message>
    <message>
        <source>Chiedi ogni volta</source>
        <translation>Preguntar siempre</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargas</translation>
    </message>
    <message>
        <source>Scegli cartella…</source>
        <translation>Elegir carpeta…</translation>
    </message>
    <message>
        <source>Scegli</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Rilasciali nel vassoio e inviali a un dispositivo vicino.</source>
        <translation>Suéltalos en la bandeja y envíalos a un dispositivo cercano.</translation>
    </message>
</context>
<context>
    <name>TrayToolBar</name>
    <message>
        <source>Indietro</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Tutti i file in Archivio.zip</source>
        <translation>Todos los archivos en Archivo.zip</translation>
    </message>
    <message>
        <source>Crea ZIP</source>
        <translation>Crear ZIP</translation>
    </message>
    <message>
        <source>Crea lo ZIP accanto al file</source>
        <translation>Crear el ZIP junto al archivo</translation>
    </message>
    <message>
        <source>ZIP unico</source>
        <translation>ZIP único</translation>
    </message>
    <message>
        <source>Un unico ZIP</source>
        <translation>Un solo ZIP</translation>
    </message>
    <message>
        <source>ZIP per file</source>
        <translation>ZIP por archivo</translation>
    </message>
    <message>
        <source>Uno per file</source>
        <translation>Uno por archivo</translation>
    </message>
    <message>
        <source>Uno ZIP per ogni file</source>
        <translation>Un ZIP por cada archivo</translation>
    </message>
    <message>
        <source>Riduci PDF</source>
        <translation>Reducir PDF</translation>
    </message>
    <message>
        <source>Crea una copia più leggera del PDF (immagini compresse), accanto all&apos;originale</source>
        <translation>Crear una copia más ligera del PDF (imágenes comprimidas), junto al original</translation>
    </message>
    <message>
        <source>Le immagini in un PDF</source>
        <translation>Las imágenes en un PDF</translation>
    </message>
    <message>
        <source>Converti in %1</source>
        <translation>Convertir a %1</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Richiudi la pila</source>
        <translation>Cerrar la pila</translation>
    </message>
    <message>
        <source>Comprimi in ZIP</source>
        <translation>Comprimir en ZIP</translation>
    </message>
    <message>
        <source>Converti le immagini</source>
        <translation>Convertir las imágenes</translation>
    </message>
    <message>
        <source>Invia a %1</source>
        <translation>Enviar a %1</translation>
    </message>
    <message>
        <source>Copia i file: poi incollali in una cartella con Ctrl+V</source>
        <translation>Copia los archivos y pégalos en una carpeta con Ctrl+V</translation>
    </message>
</context>
<context>
    <name>TrayTrashButton</name>
    <message>
        <source>Togli dal vassoio (il file resta dov&apos;è)</source>
        <translation>Quitar de la bandeja (el archivo no se mueve)</translation>
    </message>
</context>
<context>
    <name>UpdateCelebrationCard</name>
    <message>
        <source>Goditi il nuovo aggiornamento</source>
        <translation>Disfruta de la nueva actualización</translation>
    </message>
    <message>
        <source>(Maledetti bug)</source>
        <translation>(Malditos bugs)</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>%1 %2 è pronto: clicca per vedere le novità.</source>
        <translation>%1 %2 está listo: haz clic para ver las novedades.</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>Aggiornamento disponibile</source>
        <translation>Actualización disponible</translation>
    </message>
</context>
<context>
    <name>UpdateInstaller</name>
    <message>
        <source>Il file scaricato non è valido. Riprova tra poco.</source>
        <translation>El archivo descargado no es válido. Reintenta en un rato.</translation>
    </message>
    <message>
        <source>L&apos;aggiornamento non ha la nostra firma: non lo installo.</source>
        <translation>La actualización no tiene nuestra firma: no la instalo.</translation>
    </message>
    <message>
        <source>Il file scaricato non è più nuovo della versione che hai.</source>
        <translation>El archivo descargado no es más nuevo que tu versión.</translation>
    </message>
    <message>
        <source>Download non riuscito: sei connesso a internet?</source>
        <translation>Falló la descarga: ¿estás conectado a internet?</translation>
    </message>
    <message>
        <source>Non riesco a installare l&apos;aggiornamento. Riprova o scaricalo dal sito.</source>
        <translation>No puedo instalar la actualización. Reintenta o descárgala del sitio web.</translation>
    </message>
</context>
<context>
    <name>UpdateSettings</name>
    <message>
        <source>Aggiornamenti</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>La tua versione</source>
        <translation>Tu versión</translation>
    </message>
    <message>
        <source>Versione %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Quillanthor %1 è disponibile</source>
        <translation>Quillanthor %1 está disponible</translation>
    </message>
    <message>
        <source>Novità della %1</source>
        <translation>Novedades de la %1</translation>
    </message>
    <message>
        <source>Controlla automaticamente</source>
        <translation>Buscar automáticamente</translation>
    </message>
    <message>
        <source>Ogni mezz&apos;ora; se c&apos;è una versione nuova te lo dice il notch.</source>
        <translation>Cada media hora; si hay una versión nueva, el notch te avisa.</translation>
    </message>
    <message>
        <source>Cerca aggiornamenti</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Controlla ora</source>
        <translation>Buscar ahora</translation>
    </message>
    <message>
        <source>Hai la %1. Si aggiorna in pochi secondi e si riapre da sola.</source>
        <translation>Tienes la %1. Se actualiza en segundos y se reabre sola.</translation>
    </message>
    <message>
        <source>Scarico l&apos;aggiornamento… %1%</source>
        <translation>Descargando la actualización… %1%</translation>
    </message>
    <message>
        <source>Ultimo controllo %1.</source>
        <translation>Última búsqueda %1.</translation>
    </message>
    <message>
        <source>Nessuna novità · controllato %1.</source>
        <translation>Sin novedades · buscado %1.</translation>
    </message>
    <message>
        <source>Controllo e preparo l&apos;installazione…</source>
        <translation>Comprobando y preparando la instalación…</translation>
    </message>
    <message>
        <source>Fatto: Quillanthor si riapre aggiornata.</source>
        <translation>Listo: Quillanthor se reabre actualizada.</translation>
    </message>
    <message>
        <source>adesso</source>
        <translation>ahora mismo</translation>
    </message>
    <message numerus="yes">
        <source>%n minuti fa</source>
        <translation>
            <numerusform>hace %n minuto</numerusform>
            <numerusform>hace %n minutos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ore fa</source>
        <translation>
            <numerusform>hace %n hora</numerusform>
            <numerusform>hace %n horas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n giorni fa</source>
        <translation>
            <numerusform>hace %n día</numerusform>
            <numerusform>hace %n días</numerusform>
        </translation>
    </message>
    <message>
        <source>Non hai ancora controllato.</source>
        <translation>Aún no has buscado.</translation>
    </message>
    <message>
        <source>Controllo in corso…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>Non riesco a controllare: sei connesso a internet?</source>
        <translation>No puedo comprobar: ¿estás conectado a internet?</translation>
    </message>
    <message>
        <source>Scarica</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Aggiorno…</source>
        <translation>Actualizando…</translation>
    </message>
    <message>
        <source>Da aggiornare</source>
        <translation>Por actualizar</translation>
    </message>
    <message>
        <source>Ultima versione</source>
        <translation>Última versión</translation>
    </message>
    <message>
        <source>Hai la %1. La aggiorna il gestore dei pacchetti del sistema.</source>
        <translation>Tienes la %1. La actualiza el gestor de paquetes del sistema.</translation>
    </message>
    <message>
        <source>Quillanthor è installata dal gestore dei pacchetti: si aggiorna con gli aggiornamenti del sistema. Le novità sono sulla pagina della versione.</source>
        <translation>Quillanthor está instalada por el gestor de paquetes: se actualiza con las actualizaciones del sistema. Las novedades están en la página de la versión.</translation>
    </message>
    <message>
        <source>Per aggiornare con un clic, tieni Quillanthor in una cartella in cui puoi scrivere.</source>
        <translation>Para actualizar con un clic, guarda Quillanthor en una carpeta en la que puedas escribir.</translation>
    </message>
    <message>
        <source>Apri la pagina</source>
        <translation>Abrir la página</translation>
    </message>
</context>
<context>
    <name>UsageHttpClient</name>
    <message>
        <source>indirizzo non sicuro</source>
        <translation>dirección no segura</translation>
    </message>
    <message>
        <source>nessuna risposta in tempo</source>
        <translation>sin respuesta a tiempo</translation>
    </message>
</context>
<context>
    <name>VoiceMessageControl</name>
    <message>
        <source>Pausa</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Riproduci</source>
        <translation>Reproducir</translation>
    </message>
</context>
<context>
    <name>VoicePlayer</name>
    <message>
        <source>nessun dispositivo di uscita</source>
        <translation>ningún dispositivo de salida</translation>
    </message>
    <message>
        <source>formato non supportato dal dispositivo</source>
        <translation>formato no compatible con el dispositivo</translation>
    </message>
</context>
<context>
    <name>WebMessenger</name>
    <message>
        <source>Su WhatsApp: Impostazioni › Dispositivi collegati › Collega un dispositivo.</source>
        <translation>En WhatsApp: Ajustes › Dispositivos vinculados › Vincular un dispositivo.</translation>
    </message>
    <message>
        <source>Su Telegram: Impostazioni › Dispositivi › Collega dispositivo desktop.</source>
        <translation>En Telegram: Ajustes › Dispositivos › Vincular dispositivo de escritorio.</translation>
    </message>
    <message>
        <source>La pagina non ha risposto in tempo</source>
        <translation>La página no respondió a tiempo</translation>
    </message>
    <message>
        <source>%1 Web non collegato</source>
        <translation>%1 Web no conectado</translation>
    </message>
</context>
<context>
    <name>WebMessengerRows</name>
    <message>
        <source>Collega col codice QR.</source>
        <translation>Conecta con el código QR.</translation>
    </message>
    <message>
        <source>Collega col codice QR. Fino ad allora le notifiche dell&apos;app %1 del computer non arrivano nel notch.</source>
        <translation>Conecta con el código QR. Hasta entonces, las notificaciones de la app %1 del ordenador no llegan al notch.</translation>
    </message>
    <message>
        <source>Inquadra il codice col telefono</source>
        <translation>Escanea el código con el teléfono</translation>
    </message>
    <message>
        <source>Il codice si aggiorna da solo.</source>
        <translation>El código se actualiza solo.</translation>
    </message>
    <message>
        <source>Mostra la pagina</source>
        <translation>Ver la página</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Su WhatsApp: Impostazioni › Dispositivi collegati › Collega un dispositivo.</source>
        <translation>En WhatsApp: Ajustes › Dispositivos vinculados › Vincular un dispositivo.</translation>
    </message>
    <message>
        <source>Su Telegram: Impostazioni › Dispositivi › Collega dispositivo desktop.</source>
        <translation>En Telegram: Ajustes › Dispositivos › Vincular dispositivo de escritorio.</translation>
    </message>
    <message>
        <source>%1 chiede la password della verifica in due passaggi: scrivila nella pagina.</source>
        <translation>%1 pide la contraseña de verificación en dos pasos: escríbela en la página.</translation>
    </message>
    <message>
        <source>%1 Web non si è caricato: %2</source>
        <translation>%1 Web no cargó: %2</translation>
    </message>
    <message>
        <source>Non collegato</source>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>Caricamento…</source>
        <translation>Cargando…</translation>
    </message>
    <message>
        <source>Da collegare</source>
        <translation>Por conectar</translation>
    </message>
    <message>
        <source>Serve la password</source>
        <translation>Falta la contraseña</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Collega…</source>
        <translation>Conectar…</translation>
    </message>
    <message>
        <source>Scollega</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Nascondi</source>
        <translation>Ocultar</translation>
    </message>
</context>
<context>
    <name>WelcomeStep</name>
    <message>
        <source>Il tuo notch, ma </source>
        <translation>Tu notch, pero </translation>
    </message>
    <message>
        <source>tovrino.</source>
        <translation>tovrino.</translation>
    </message>
    <message>
        <source>Notifiche, musica, volume, file e dispositivi escono dal notch
come una goccia d&apos;inchiostro, e ci rientrano quando hai finito.</source>
        <translation>Notificaciones, música, volumen, archivos y dispositivos salen del notch
como una gota de tinta, y vuelven a entrar al terminar.</translation>
    </message>
</context>
<context>
    <name>WhatsAppChatDriver</name>
    <message>
        <source>Serve il permesso Accessibilità</source>
        <translation>Falta el permiso de Accesibilidad</translation>
    </message>
    <message>
        <source>Chat senza nome</source>
        <translation>Chat sin nombre</translation>
    </message>
    <message>
        <source>WhatsApp non si è aperto</source>
        <translation>WhatsApp no se abrió</translation>
    </message>
    <message>
        <source>WhatsApp non in esecuzione</source>
        <translation>WhatsApp no está abierto</translation>
    </message>
    <message>
        <source>WhatsApp non è venuto davanti</source>
        <translation>WhatsApp no pasó al frente</translation>
    </message>
    <message>
        <source>Finestra di WhatsApp non leggibile</source>
        <translation>Ventana de WhatsApp ilegible</translation>
    </message>
    <message>
        <source>Chat non trovata tra le recenti di WhatsApp</source>
        <translation>Chat no encontrado entre los recientes de WhatsApp</translation>
    </message>
    <message>
        <source>Più chat con lo stesso nome</source>
        <translation>Varios chats con el mismo nombre</translation>
    </message>
    <message>
        <source>Non riesco ad aprire la chat</source>
        <translation>No puedo abrir el chat</translation>
    </message>
    <message>
        <source>La chat aperta non corrisponde</source>
        <translation>El chat abierto no coincide</translation>
    </message>
    <message>
        <source>C&apos;è una bozza nella chat: rispondi da WhatsApp</source>
        <translation>Hay un borrador en el chat: responde desde WhatsApp</translation>
    </message>
    <message>
        <source>Non riesco a scrivere nella chat</source>
        <translation>No puedo escribir en el chat</translation>
    </message>
    <message>
        <source>Invio annullato: la chat è cambiata</source>
        <translation>Envío cancelado: el chat cambió</translation>
    </message>
</context>
<context>
    <name>WhatsAppPhoneSender</name>
    <message>
        <source>Serve il permesso Accessibilità per premere Invio</source>
        <translation>Falta el permiso de Accesibilidad para pulsar Intro</translation>
    </message>
    <message>
        <source>Testo non valido</source>
        <translation>Texto no válido</translation>
    </message>
    <message>
        <source>WhatsApp non si è aperto</source>
        <translation>WhatsApp no se abrió</translation>
    </message>
    <message>
        <source>Invio annullato: WhatsApp non è più davanti</source>
        <translation>Envío cancelado: WhatsApp ya no está al frente</translation>
    </message>
</context>
</TS>
