<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="it">
<context>
    <name>AIAskCard</name>
    <message>
        <source>Nel terminale</source>
        <translation>Dans le terminal</translation>
    </message>
    <message>
        <source>Nega</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Consenti</source>
        <translation>Autoriser</translation>
    </message>
    <message>
        <source>Mostra domanda</source>
        <translation>Voir la question</translation>
    </message>
    <message>
        <source>Apri</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Chiede il permesso</source>
        <translation>Demande l’autorisation</translation>
    </message>
</context>
<context>
    <name>AIAskCenter</name>
    <message>
        <source>Non riesco ad aprire la porta locale per Claude Code.</source>
        <translation>Impossible d’ouvrir le port local pour Claude Code.</translation>
    </message>
    <message>
        <source>Claude Code ha una domanda</source>
        <translation>Claude Code a une question</translation>
    </message>
    <message>
        <source>Ha una domanda per te.</source>
        <translation>Une question pour vous.</translation>
    </message>
    <message>
        <source>Claude Code chiede il permesso</source>
        <translation>Claude Code demande l’autorisation</translation>
    </message>
    <message>
        <source>Claude Code ha bisogno di te</source>
        <translation>Claude Code a besoin de vous</translation>
    </message>
    <message>
        <source>Claude Code ti sta aspettando</source>
        <translation>Claude Code vous attend</translation>
    </message>
    <message>
        <source>Aspetta una tua risposta.</source>
        <translation>Attend votre réponse.</translation>
    </message>
</context>
<context>
    <name>AILimitColumn</name>
    <message>
        <source>Reset sessione in </source>
        <translation>Réinit. session dans </translation>
    </message>
    <message>
        <source>Reset settimanale in </source>
        <translation>Réinit. hebdo dans </translation>
    </message>
    <message>
        <source>Reset %1 in</source>
        <translation>Réinit. %1 dans</translation>
    </message>
</context>
<context>
    <name>AILoginWindow</name>
    <message>
        <source>Accedi a %1 · Quillanthor</source>
        <translation>Connexion à %1 · Quillanthor</translation>
    </message>
</context>
<context>
    <name>AIQuestionOtherRow</name>
    <message>
        <source>Altro…</source>
        <translation>Autre…</translation>
    </message>
</context>
<context>
    <name>AIQuestionPanel</name>
    <message>
        <source>Richiudi</source>
        <translation>Replier</translation>
    </message>
    <message>
        <source>Nel terminale</source>
        <translation>Dans le terminal</translation>
    </message>
    <message>
        <source>Lascia la domanda al terminale</source>
        <translation>Laisser la question au terminal</translation>
    </message>
    <message>
        <source>Scrivi la tua risposta…</source>
        <translation>Écrivez votre réponse…</translation>
    </message>
    <message>
        <source>Altro…</source>
        <translation>Autre…</translation>
    </message>
</context>
<context>
    <name>AISendButton</name>
    <message>
        <source>Invia</source>
        <translation>Envoyer</translation>
    </message>
</context>
<context>
    <name>AITool</name>
    <message>
        <source>Limiti, avvisi e notifiche.</source>
        <translation>Limites, alertes et notifications.</translation>
    </message>
    <message>
        <source>Limiti di Codex, avvisi e notifiche.</source>
        <translation>Limites de Codex, alertes et notifications.</translation>
    </message>
</context>
<context>
    <name>AIToolCard</name>
    <message>
        <source>Copia diagnostica</source>
        <translation>Copier le diagnostic</translation>
    </message>
    <message>
        <source>Avvisi vicino al limite</source>
        <translation>Alertes près de la limite</translation>
    </message>
    <message>
        <source>Al 90%, al 100% e quando si azzera.</source>
        <translation>À 90&#xa0;%, à 100&#xa0;% et à la réinitialisation.</translation>
    </message>
    <message>
        <source>Richieste di Claude Code</source>
        <translation>Demandes de Claude Code</translation>
    </message>
    <message>
        <source>Mostrale nel notch.</source>
        <translation>Les afficher dans le notch.</translation>
    </message>
    <message>
        <source>Scollega</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Collega</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Non riesco a leggere i limiti.</source>
        <translation>Impossible de lire les limites.</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Accedi a %1</source>
        <translation>Connexion à %1</translation>
    </message>
    <message>
        <source>Notifiche di %1</source>
        <translation>Notifications de %1</translation>
    </message>
    <message>
        <source>Permessi e domande di Claude Code, con risposta direttamente dal notch.</source>
        <translation>Autorisations et questions de Claude Code, avec réponse directe depuis le notch.</translation>
    </message>
</context>
<context>
    <name>AIUsageCard</name>
    <message>
        <source>Consumi</source>
        <translation>Consommation</translation>
    </message>
    <message>
        <source>Corrente</source>
        <translation>Actuelle</translation>
    </message>
    <message>
        <source>Settimanale</source>
        <translation>Hebdo</translation>
    </message>
</context>
<context>
    <name>AIUsageCardInfo</name>
    <message>
        <source>Limite sessione ripristinato</source>
        <translation>Limite de session réinitialisée</translation>
    </message>
    <message>
        <source>Limite settimanale ripristinato</source>
        <translation>Limite hebdo réinitialisée</translation>
    </message>
    <message>
        <source>del modello</source>
        <translation>du modèle</translation>
    </message>
    <message>
        <source>Limite %1 ripristinato</source>
        <translation>Limite %1 réinitialisée</translation>
    </message>
</context>
<context>
    <name>AIUsageCards</name>
    <message>
        <source>Consumi</source>
        <translation>Consommation</translation>
    </message>
</context>
<context>
    <name>AIUsageError</name>
    <message>
        <source>errore HTTP %1</source>
        <translation>erreur HTTP %1</translation>
    </message>
    <message>
        <source>accesso non trovato</source>
        <translation>connexion introuvable</translation>
    </message>
    <message>
        <source>permesso del Portachiavi negato</source>
        <translation>accès au trousseau refusé</translation>
    </message>
    <message>
        <source>accesso scaduto</source>
        <translation>connexion expirée</translation>
    </message>
    <message>
        <source>serve l&apos;accesso</source>
        <translation>connexion requise</translation>
    </message>
    <message>
        <source>troppe richieste, riprovo tra qualche minuto</source>
        <translation>trop de requêtes, nouvel essai dans quelques minutes</translation>
    </message>
    <message>
        <source>richiesta bloccata dal sito</source>
        <translation>requête bloquée par le site</translation>
    </message>
    <message>
        <source>risposta non riconosciuta</source>
        <translation>réponse non reconnue</translation>
    </message>
</context>
<context>
    <name>AIUsageLimit</name>
    <message>
        <source>Corrente</source>
        <translation>Actuelle</translation>
    </message>
    <message>
        <source>Settimanale</source>
        <translation>Hebdo</translation>
    </message>
</context>
<context>
    <name>AIUsageSnapshot</name>
    <message>
        <source>Prova</source>
        <translation>Essai</translation>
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
        <translation>&apos;demain&apos; HH:mm</translation>
    </message>
    <message>
        <source>%1g %2</source>
        <translation>%1 j %2</translation>
    </message>
    <message>
        <source>%1g %2h</source>
        <translation>%1 j %2 h</translation>
    </message>
    <message>
        <source>Clicca per collegare il tuo account</source>
        <translation>Cliquez pour connecter votre compte</translation>
    </message>
    <message>
        <source>Sto leggendo i consumi…</source>
        <translation>Lecture de la consommation…</translation>
    </message>
    <message>
        <source>Non riesco a leggere i consumi</source>
        <translation>Impossible de lire la consommation</translation>
    </message>
    <message>
        <source>Collegato.</source>
        <translation>Connecté.</translation>
    </message>
    <message>
        <source>Accedi per vedere i limiti.</source>
        <translation>Connectez-vous pour voir les limites.</translation>
    </message>
    <message>
        <source>Non riesco a leggere i limiti.</source>
        <translation>Impossible de lire les limites.</translation>
    </message>
</context>
<context>
    <name>AIWebSession</name>
    <message>
        <source>Non serve la password: inserisci l&apos;email e ti arriva un codice.</source>
        <translation>Pas de mot de passe&#xa0;: saisissez votre e-mail et vous recevrez un code.</translation>
    </message>
    <message>
        <source>Le password salvate non si compilano qui: copiala dall&apos;app Password e incollala.</source>
        <translation>Les mots de passe enregistrés ne sont pas remplis ici&#xa0;: copiez-le depuis votre gestionnaire et collez-le.</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>Come il sistema</source>
        <translation>Comme le système</translation>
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
        <translation>(sans objet)</translation>
    </message>
    <message>
        <source>📷 Foto</source>
        <translation>📷 Photo</translation>
    </message>
    <message>
        <source>🎥 Video</source>
        <translation>🎥 Vidéo</translation>
    </message>
    <message>
        <source>🎤 Messaggio vocale</source>
        <translation>🎤 Message vocal</translation>
    </message>
    <message>
        <source>👤 Contatto</source>
        <translation>👤 Contact</translation>
    </message>
    <message>
        <source>📍 Posizione</source>
        <translation>📍 Position</translation>
    </message>
    <message>
        <source>📄 Documento</source>
        <translation>📄 Document</translation>
    </message>
    <message>
        <source>Adesivo</source>
        <translation>Autocollant</translation>
    </message>
    <message>
        <source>Nuovo messaggio</source>
        <translation>Nouveau message</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>📎 Allegato</source>
        <translation>📎 Pièce jointe</translation>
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
        <translation>Réunion</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Musique</translation>
    </message>
</context>
<context>
    <name>AppSearchRow</name>
    <message>
        <source>Cerca un&apos;app</source>
        <translation>Rechercher une app</translation>
    </message>
    <message>
        <source>Cancella la ricerca</source>
        <translation>Effacer la recherche</translation>
    </message>
</context>
<context>
    <name>AppearanceSettings</name>
    <message>
        <source>Le animazioni sono spente nelle impostazioni del sistema: &quot;Riduci movimento&quot; resta acceso.</source>
        <translation>Les animations sont désactivées dans les paramètres du système&#xa0;: «&#xa0;Réduire les animations&#xa0;» reste actif.</translation>
    </message>
    <message>
        <source>Feedback aptico</source>
        <translation>Retour haptique</translation>
    </message>
    <message>
        <source>Un colpetto sul trackpad mentre usi il notch.</source>
        <translation>Une légère vibration du pavé tactile sur le notch.</translation>
    </message>
    <message>
        <source>Riduci movimento</source>
        <translation>Réduire les animations</translation>
    </message>
    <message>
        <source>Niente rimbalzi né effetti elastici nelle animazioni.</source>
        <translation>Ni rebonds ni effets élastiques dans les animations.</translation>
    </message>
    <message>
        <source>Notch fisso sul monitor esterno</source>
        <translation>Notch fixe sur l’écran externe</translation>
    </message>
    <message>
        <source>Area di notifica</source>
        <translation>Zone de notification</translation>
    </message>
    <message>
        <source>Accanto alla goccia compare un cerchio con la percentuale. Dal 90% diventa rosso.</source>
        <translation>Un cercle avec le pourcentage s’affiche près de la goutte. Il passe au rouge dès 90&#xa0;%.</translation>
    </message>
    <message>
        <source>Cosa mostrare</source>
        <translation>Que montrer</translation>
    </message>
    <message>
        <source>Il limite AI accanto all&apos;icona.</source>
        <translation>La limite IA à côté de l’icône.</translation>
    </message>
    <message>
        <source>Collega</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Indicatore</source>
        <translation>Indicateur</translation>
    </message>
    <message>
        <source>Tacche come nel notch, oppure un anello continuo.</source>
        <translation>Des encoches comme dans le notch, ou un anneau continu.</translation>
    </message>
    <message>
        <source>Sfondo</source>
        <translation>Fond</translation>
    </message>
    <message>
        <source>Come appare la pillola nella barra.</source>
        <translation>L’aspect de la pilule dans la barre.</translation>
    </message>
    <message>
        <source>Nessuno</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Collega %1 per vedere la percentuale.</source>
        <translation>Connectez %1 pour voir le pourcentage.</translation>
    </message>
    <message>
        <source>Anello</source>
        <translation>Anneau</translation>
    </message>
    <message>
        <source>Tacche</source>
        <translation>Encoches</translation>
    </message>
    <message>
        <source>Fondo scuro</source>
        <translation>Fond sombre</translation>
    </message>
    <message>
        <source>Fondo opacizzato</source>
        <translation>Fond dépoli</translation>
    </message>
    <message>
        <source>A computer chiuso il notch apparirà sul monitor esterno.</source>
        <translation>Ordinateur fermé, le notch s’affiche sur l’écran externe.</translation>
    </message>
    <message>
        <source>Claude – Sessione corrente</source>
        <translation>Claude – Session actuelle</translation>
    </message>
    <message>
        <source>Claude – Sessione settimanale</source>
        <translation>Claude – Session hebdo</translation>
    </message>
    <message>
        <source>Claude – Fable</source>
        <translation>Claude – Fable</translation>
    </message>
    <message>
        <source>ChatGPT – Sessione corrente</source>
        <translation>ChatGPT – Session actuelle</translation>
    </message>
    <message>
        <source>ChatGPT – Sessione settimanale</source>
        <translation>ChatGPT – Session hebdo</translation>
    </message>
    <message>
        <source>ChatGPT – Modello</source>
        <translation>ChatGPT – Modèle</translation>
    </message>
    <message>
        <source>Non disponibile su questo computer.</source>
        <translation>Non disponible sur cet ordinateur.</translation>
    </message>
</context>
<context>
    <name>AppleScriptRun</name>
    <message>
        <source>nessuna risposta dopo 10 s</source>
        <translation>aucune réponse après 10 s</translation>
    </message>
</context>
<context>
    <name>BatteryRing</name>
    <message>
        <source>%1%</source>
        <translation>%1&#xa0;%</translation>
    </message>
</context>
<context>
    <name>CallCard</name>
    <message>
        <source>Rifiuta</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Décrocher</translation>
    </message>
</context>
<context>
    <name>CardCloseButton</name>
    <message>
        <source>Chiudi</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>CardColors</name>
    <message>
        <source>Sinistro</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Destro</source>
        <translation>Droite</translation>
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
        <translation>Mise à jour logicielle</translation>
    </message>
    <message>
        <source>Elementi in background</source>
        <translation>Éléments en arrière-plan</translation>
    </message>
    <message>
        <source>1 nuova notifica</source>
        <translation>1 nouvelle notification</translation>
    </message>
    <message>
        <source>Notifiche collegate</source>
        <translation>Notifications connectées</translation>
    </message>
    <message>
        <source>Da ora le notifiche delle tue app arrivano qui nel notch.</source>
        <translation>Désormais, les notifications de vos apps arrivent ici, dans le notch.</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>Connesso</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Disconnesso</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Batterie faible</translation>
    </message>
    <message>
        <source>Collega le tue notifiche</source>
        <translation>Connectez vos notifications</translation>
    </message>
    <message>
        <source>Clicca qui e attiva Quillanthor in Accesso completo al disco.</source>
        <translation>Cliquez ici et activez Quillanthor dans Accès complet au disque.</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Pomodoro</translation>
    </message>
    <message>
        <source>Quillanthor è attivo</source>
        <translation>Quillanthor est actif</translation>
    </message>
    <message>
        <source>Notifiche, musica e dispositivi ora passano dal notch.</source>
        <translation>Notifications, musique et appareils passent désormais par le notch.</translation>
    </message>
    <message>
        <source>Messaggi</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Ci vediamo alle 8 davanti al cinema? Ho già preso i biglietti</source>
        <translation>On se retrouve à 8 h devant le cinéma&#xa0;? J’ai déjà pris les billets</translation>
    </message>
    <message>
        <source>Fattura di settembre</source>
        <translation>Facture de septembre</translation>
    </message>
    <message>
        <source>In allegato trovi il riepilogo dei movimenti del mese.</source>
        <translation>Vous trouverez en pièce jointe le relevé des opérations du mois.</translation>
    </message>
    <message>
        <source>Calendario</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Call di progetto tra 10 minuti</source>
        <translation>Appel projet dans 10 minutes</translation>
    </message>
    <message>
        <source>Sala Riunioni 2 · 15:30 – 16:00</source>
        <translation>Salle de réunion 2 · 15:30 – 16:00</translation>
    </message>
    <message>
        <source>Batteria</source>
        <translation>Batterie</translation>
    </message>
    <message>
        <source>Ricarica completata</source>
        <translation>Charge terminée</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>In riproduzione</source>
        <translation>En lecture</translation>
    </message>
    <message>
        <source>Nuovo brano aggiunto alla tua playlist</source>
        <translation>Nouveau titre ajouté à votre playlist</translation>
    </message>
    <message>
        <source>Riesci a entrare nella riunione? Stiamo condividendo lo schermo.</source>
        <translation>Tu peux rejoindre la réunion&#xa0;? On partage l’écran.</translation>
    </message>
    <message>
        <source>Re: Preventivo %1 · Ti allego la versione aggiornata.</source>
        <translation>Re&#xa0;: Devis %1 · Voici la version mise à jour.</translation>
    </message>
    <message>
        <source>Risposta pronta</source>
        <translation>Réponse prête</translation>
    </message>
    <message>
        <source>Ho finito l&apos;analisi: trovi il riepilogo nella conversazione.</source>
        <translation>J’ai terminé l’analyse&#xa0;: le résumé est dans la conversation.</translation>
    </message>
    <message>
        <source>Ho provato la nuova animazione, è super fluida!</source>
        <translation>J’ai testé la nouvelle animation, elle est super fluide&#xa0;!</translation>
    </message>
    <message>
        <source>Build riuscita</source>
        <translation>Build réussi</translation>
    </message>
    <message>
        <source>Quillanthor · compilato in 12,4 s senza errori</source>
        <translation>Quillanthor · compilé en 12,4 s sans erreur</translation>
    </message>
    <message>
        <source>Vassoio</source>
        <translation>Plateau</translation>
    </message>
    <message>
        <source>Sistema</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Il computer è carico al 100%.</source>
        <translation>L’ordinateur est chargé à 100&#xa0;%.</translation>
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
        <translation>Texte masqué pendant le partage</translation>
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
        <translation>Nouvelle notification</translation>
    </message>
</context>
<context>
    <name>ClickThroughServices</name>
    <message>
        <source>manca l&apos;Accessibilità</source>
        <translation>Accessibilité manquante</translation>
    </message>
</context>
<context>
    <name>ConnectionAlert</name>
    <message>
        <source>Di nuovo online</source>
        <translation>De nouveau en ligne</translation>
    </message>
    <message>
        <source>Connessione</source>
        <translation>Connexion</translation>
    </message>
</context>
<context>
    <name>ConnectionCard</name>
    <message>
        <source>Connessione</source>
        <translation>Connexion</translation>
    </message>
</context>
<context>
    <name>ConnectionTexts</name>
    <message>
        <source>Di nuovo online</source>
        <translation>De nouveau en ligne</translation>
    </message>
    <message>
        <source>Hotspot disconnesso</source>
        <translation>Point d’accès déconnecté</translation>
    </message>
    <message>
        <source>Wi‑Fi disconnesso</source>
        <translation>Wi‑Fi déconnecté</translation>
    </message>
    <message>
        <source>Connessione persa</source>
        <translation>Connexion perdue</translation>
    </message>
    <message>
        <source>Wi‑Fi «%1»</source>
        <translation>Wi‑Fi «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Connesso al Wi‑Fi</source>
        <translation>Connecté au Wi‑Fi</translation>
    </message>
    <message>
        <source>Hotspot «%1»</source>
        <translation>Point d’accès «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Connesso all&apos;hotspot</source>
        <translation>Connecté au point d’accès</translation>
    </message>
    <message>
        <source>Connesso via cavo</source>
        <translation>Connecté par câble</translation>
    </message>
    <message>
        <source>Connessione ripristinata</source>
        <translation>Connexion rétablie</translation>
    </message>
    <message>
        <source>Sei ancora online via cavo</source>
        <translation>Toujours en ligne par câble</translation>
    </message>
    <message>
        <source>Wi‑Fi «%1» disconnesso</source>
        <translation>Wi‑Fi «&#xa0;%1&#xa0;» déconnecté</translation>
    </message>
    <message>
        <source>«%1» non raggiungibile</source>
        <translation>«&#xa0;%1&#xa0;» injoignable</translation>
    </message>
    <message>
        <source>Nessuna connessione a Internet</source>
        <translation>Aucune connexion Internet</translation>
    </message>
    <message>
        <source>Cavo di rete scollegato</source>
        <translation>Câble réseau débranché</translation>
    </message>
    <message>
        <source>Nessuna rete disponibile</source>
        <translation>Aucun réseau disponible</translation>
    </message>
</context>
<context>
    <name>CopyButton</name>
    <message>
        <source>Copiata</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Copia</source>
        <translation>Copier</translation>
    </message>
</context>
<context>
    <name>DemoCard</name>
    <message>
        <source>1 notifica persa</source>
        <translation>1 notification manquée</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Notifications manquées</translation>
    </message>
    <message numerus="yes">
        <source>%n notifiche perse</source>
        <translation>
            <numerusform>%n notification manquée</numerusform>
            <numerusform>%n notifications manquées</numerusform>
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
        <translation>Ne pas déranger</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Concentration</translation>
    </message>
</context>
<context>
    <name>DeviceCard</name>
    <message>
        <source>Sinistro</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Destro</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Connesso · batteria bassa</source>
        <translation>Connecté · batterie faible</translation>
    </message>
    <message>
        <source>Connesso</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Batteria quasi scarica</source>
        <translation>Batterie presque vide</translation>
    </message>
    <message>
        <source>Batteria scarica, ricaricalo</source>
        <translation>Batterie vide, rechargez-le</translation>
    </message>
    <message>
        <source>Spento: batteria esaurita</source>
        <translation>Éteint&#xa0;: batterie épuisée</translation>
    </message>
    <message>
        <source>Disconnesso</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Dispositivo collegato</source>
        <translation>Appareil connecté</translation>
    </message>
    <message>
        <source>Dispositivo disconnesso</source>
        <translation>Appareil déconnecté</translation>
    </message>
    <message>
        <source>Batteria del dispositivo</source>
        <translation>Batterie de l’appareil</translation>
    </message>
</context>
<context>
    <name>DeviceMonitor</name>
    <message>
        <source>Dispositivo</source>
        <translation>Appareil</translation>
    </message>
</context>
<context>
    <name>DeviceSettings</name>
    <message>
        <source>Avvisi batteria</source>
        <translation>Alertes batterie</translation>
    </message>
    <message>
        <source>Al 20%, al 10% e quando si spegne.</source>
        <translation>À 20&#xa0;%, à 10&#xa0;% et à l’extinction.</translation>
    </message>
    <message>
        <source>Nessuna batteria</source>
        <translation>Aucune batterie</translation>
    </message>
    <message>
        <source>Alimentatore collegato</source>
        <translation>Chargeur branché</translation>
    </message>
    <message>
        <source>Percentuale e tempo alla carica completa.</source>
        <translation>Pourcentage et temps avant la charge complète.</translation>
    </message>
    <message>
        <source>Carica completa</source>
        <translation>Charge complète</translation>
    </message>
    <message>
        <source>Al 100% o al limite di carica.</source>
        <translation>À 100&#xa0;% ou à la limite de charge.</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Batterie faible</translation>
    </message>
    <message>
        <source>Al 20% e al 10%.</source>
        <translation>À 20&#xa0;% et à 10&#xa0;%.</translation>
    </message>
    <message>
        <source>Connessione</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Connessione persa</source>
        <translation>Connexion perdue</translation>
    </message>
    <message>
        <source>Wi‑Fi, hotspot o cavo che cade, e quando torna.</source>
        <translation>Wi‑Fi, point d’accès ou câble qui décroche, et quand il revient.</translation>
    </message>
    <message>
        <source>Dispositivo Bluetooth disconnesso</source>
        <translation>Appareil Bluetooth déconnecté</translation>
    </message>
    <message>
        <source>Cuffie, mouse o tastiera che perdono la connessione.</source>
        <translation>Écouteurs, souris ou clavier qui perdent la connexion.</translation>
    </message>
    <message>
        <source>Smartphone</source>
        <translation>Smartphone</translation>
    </message>
    <message>
        <source>Smartphone collegato via cavo</source>
        <translation>Smartphone branché par câble</translation>
    </message>
    <message>
        <source>Notifica per dispositivo collegato.</source>
        <translation>Notification pour un appareil branché.</translation>
    </message>
    <message>
        <source>Batteria del computer</source>
        <translation>Batterie de l’ordinateur</translation>
    </message>
    <message>
        <source>Questo computer non ha una batteria.</source>
        <translation>Cet ordinateur n’a pas de batterie.</translation>
    </message>
</context>
<context>
    <name>DoneStep</name>
    <message>
        <source>Dai al notch
qualcosa da </source>
        <translation>Donnez au notch
quelque chose à </translation>
    </message>
    <message>
        <source>fare.</source>
        <translation>faire.</translation>
    </message>
    <message>
        <source>Quillanthor ora vive nel notch.
Le impostazioni si aprono con un clic destro sul notch.</source>
        <translation>Quillanthor vit désormais dans le notch.
Les réglages s’ouvrent d’un clic droit sur le notch.</translation>
    </message>
    <message>
        <source>I permessi mancanti li trovi in Impostazioni › Permessi,
con un clic destro sul notch.</source>
        <translation>Les autorisations manquantes sont dans Réglages › Autorisations,
d’un clic droit sur le notch.</translation>
    </message>
</context>
<context>
    <name>DraggableAppIcon</name>
    <message>
        <source>Trascinami nell&apos;elenco</source>
        <translation>Glissez-moi dans la liste</translation>
    </message>
</context>
<context>
    <name>EmojiButton</name>
    <message>
        <source>Reagisci</source>
        <translation>Réagir</translation>
    </message>
</context>
<context>
    <name>EmptyTraySlot</name>
    <message>
        <source>Rilascia qui</source>
        <translation>Déposez ici</translation>
    </message>
</context>
<context>
    <name>FeaturesPage</name>
    <message>
        <source>Tutto scende dal </source>
        <translation>Tout descend du </translation>
    </message>
    <message>
        <source>Le tue app, </source>
        <translation>Vos apps, </translation>
    </message>
    <message>
        <source>dentro.</source>
        <translation>à l’intérieur.</translation>
    </message>
    <message>
        <source>Riunioni, intelligenza artificiale e batterie, sempre a colpo d&apos;occhio.</source>
        <translation>Réunions, intelligence artificielle et batteries, toujours d’un coup d’œil.</translation>
    </message>
    <message>
        <source>Quello che prima era uno spazio vuoto diventa il centro del tuo computer.</source>
        <translation>Ce qui était un espace vide devient le centre de votre ordinateur.</translation>
    </message>
</context>
<context>
    <name>FeedbackSentCard</name>
    <message>
        <source>Messaggio inviato</source>
        <translation>Message envoyé</translation>
    </message>
    <message>
        <source>(Ora li sistemiamo noi)</source>
        <translation>(On s’en occupe)</translation>
    </message>
    <message>
        <source>Grazie per l&apos;idea!</source>
        <translation>Merci pour l’idée&#xa0;!</translation>
    </message>
    <message>
        <source>Grazie, ci fa molto piacere!</source>
        <translation>Merci, ça nous fait très plaisir&#xa0;!</translation>
    </message>
    <message>
        <source>Grazie, ti leggiamo presto.</source>
        <translation>Merci, nous vous lirons bientôt.</translation>
    </message>
</context>
<context>
    <name>FeedbackSettings</name>
    <message>
        <source>Assistenza</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <source>Di cosa si tratta?</source>
        <translation>De quoi s’agit-il&#xa0;?</translation>
    </message>
    <message>
        <source>Scrivici se qualcosa non funziona.</source>
        <translation>Écrivez-nous si quelque chose ne marche pas.</translation>
    </message>
    <message>
        <source>La tua email (facoltativa, per risponderti)</source>
        <translation>Votre e-mail (facultatif, pour vous répondre)</translation>
    </message>
    <message>
        <source>Scrivi qui il tuo messaggio…</source>
        <translation>Écrivez votre message ici…</translation>
    </message>
    <message>
        <source>Sito web</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Confidentialité</translation>
    </message>
    <message>
        <source>Termini d&apos;uso</source>
        <translation>Conditions d’utilisation</translation>
    </message>
    <message>
        <source>Bug</source>
        <translation>Bug</translation>
    </message>
    <message>
        <source>Idee</source>
        <translation>Idées</translation>
    </message>
    <message>
        <source>Apprezzamenti</source>
        <translation>Compliments</translation>
    </message>
    <message>
        <source>Altro</source>
        <translation>Autre</translation>
    </message>
    <message>
        <source>Accetto l&apos;[informativa sulla privacy](privacy)</source>
        <translation>J’accepte la [politique de confidentialité](privacy)</translation>
    </message>
    <message>
        <source>Invio…</source>
        <translation>Envoi…</translation>
    </message>
    <message>
        <source>Invia</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Non sono riuscito a inviare: controlla la connessione e riprova.</source>
        <translation>Envoi impossible&#xa0;: vérifiez la connexion et réessayez.</translation>
    </message>
</context>
<context>
    <name>FileTray</name>
    <message>
        <source>Non riuscito</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Questo PDF non si riduce di più</source>
        <translation>Ce PDF ne peut pas être plus léger</translation>
    </message>
    <message>
        <source>Sono già in quel formato</source>
        <translation>Déjà dans ce format</translation>
    </message>
    <message>
        <source>ZIP creato</source>
        <translation>ZIP créé</translation>
    </message>
    <message>
        <source>PDF ridotto</source>
        <translation>PDF allégé</translation>
    </message>
    <message>
        <source>Convertito</source>
        <translation>Converti</translation>
    </message>
    <message numerus="yes">
        <source>%n ZIP creati</source>
        <translation>
            <numerusform>%n ZIP créé</numerusform>
            <numerusform>%n ZIP créés</numerusform>
        </translation>
    </message>
    <message>
        <source>PDF ridotto del %1%</source>
        <translation>PDF allégé de %1&#xa0;%</translation>
    </message>
    <message numerus="yes">
        <source>%n PDF ridotti del %1%</source>
        <translation>
            <numerusform>%n PDF allégé de %1&#xa0;%</numerusform>
            <numerusform>%n PDF allégés de %1&#xa0;%</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n PDF ridotti</source>
        <translation>
            <numerusform>%n PDF allégé</numerusform>
            <numerusform>%n PDF allégés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n convertiti</source>
        <translation>
            <numerusform>%n converti</numerusform>
            <numerusform>%n convertis</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FocusHUDContent</name>
    <message>
        <source>Attivata</source>
        <translation>Activée</translation>
    </message>
    <message>
        <source>Disattivata</source>
        <translation>Désactivée</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Quando tiri giù il notch</source>
        <translation>Quand vous tirez le notch</translation>
    </message>
    <message>
        <source>Premi sul notch e trascina in basso.</source>
        <translation>Appuyez sur le notch et glissez vers le bas.</translation>
    </message>
    <message>
        <source>Interazione Notch</source>
        <translation>Interaction avec le notch</translation>
    </message>
    <message>
        <source>Player al passaggio del mouse</source>
        <translation>Lecteur au survol</translation>
    </message>
    <message>
        <source>Passa il mouse sul notch mentre ascolti musica.</source>
        <translation>Survolez le notch quand de la musique joue.</translation>
    </message>
    <message>
        <source>Consumi AI al passaggio del mouse</source>
        <translation>Consommation IA au survol</translation>
    </message>
    <message>
        <source>Passa il mouse sopra al notch per vedere i limiti</source>
        <translation>Survolez le notch pour voir les limites</translation>
    </message>
    <message>
        <source>Teams, Zoom, Google Meet e le chiamate di Discord, quando la finestra non si vede.</source>
        <translation>Teams, Zoom, Google Meet et les appels Discord, quand la fenêtre est cachée.</translation>
    </message>
    <message>
        <source>Controlli delle riunioni</source>
        <translation>Commandes de réunion</translation>
    </message>
    <message>
        <source>Microfono, videocamera e schermo dal notch.</source>
        <translation>Micro, caméra et écran depuis le notch.</translation>
    </message>
    <message>
        <source>Il notch resta visibile anche sulla schermata di blocco.</source>
        <translation>Le notch reste visible même sur l’écran de verrouillage.</translation>
    </message>
    <message>
        <source>Lucchetto e sblocco</source>
        <translation>Cadenas et déverrouillage</translation>
    </message>
    <message>
        <source>Ripristina impostazioni</source>
        <translation>Réinitialiser les réglages</translation>
    </message>
    <message>
        <source>Tutte le opzioni tornano come al primo avvio.</source>
        <translation>Toutes les options reprennent leur valeur initiale.</translation>
    </message>
    <message>
        <source>Ripristina…</source>
        <translation>Réinitialiser…</translation>
    </message>
    <message>
        <source>Il lucchetto si apre quando sblocchi il computer.</source>
        <translation>Le cadenas s’ouvre quand vous déverrouillez l’ordinateur.</translation>
    </message>
    <message>
        <source>Restano gli strumenti AI collegati e i permessi del sistema.</source>
        <translation>Les outils d’IA connectés et les autorisations du système restent.</translation>
    </message>
</context>
<context>
    <name>Greeting</name>
    <message>
        <source>Ciao, a presto</source>
        <translation>Salut, à bientôt</translation>
    </message>
    <message>
        <source>Buongiorno</source>
        <translation>Bonjour</translation>
    </message>
    <message>
        <source>Buon pomeriggio</source>
        <translation>Bon après-midi</translation>
    </message>
    <message>
        <source>Buonasera</source>
        <translation>Bonsoir</translation>
    </message>
</context>
<context>
    <name>HUDSettings</name>
    <message>
        <source>Volume e luminosità nel notch</source>
        <translation>Volume et luminosité dans le notch</translation>
    </message>
    <message>
        <source>Il livello compare nel notch.</source>
        <translation>Le niveau s’affiche dans le notch.</translation>
    </message>
    <message>
        <source>Non attivo: i tasti del volume e della luminosità si possono prendere solo in una sessione X11 o XWayland.</source>
        <translation>Inactif : les touches du volume et de la luminosité ne peuvent être prises que dans une session X11 ou XWayland.</translation>
    </message>
    <message>
        <source>Altri indicatori</source>
        <translation>Autres indicateurs</translation>
    </message>
    <message>
        <source>Funziona con la maggior parte dei monitor USB-C, Thunderbolt e DisplayPort.</source>
        <translation>Fonctionne avec la plupart des écrans USB-C, Thunderbolt et DisplayPort.</translation>
    </message>
    <message>
        <source>Monitor esterni</source>
        <translation>Écrans externes</translation>
    </message>
    <message>
        <source>Luminosità del monitor sotto il mouse.</source>
        <translation>Luminosité de l’écran sous la souris.</translation>
    </message>
    <message>
        <source>Blocco maiuscole</source>
        <translation>Verrouillage majuscules</translation>
    </message>
    <message>
        <source>Una goccia con ⇪ quando cambia.</source>
        <translation>Une goutte avec ⇪ quand il change.</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Concentration</translation>
    </message>
    <message>
        <source>Non disturbare e le altre modalità.</source>
        <translation>Ne pas déranger et les autres modes.</translation>
    </message>
    <message>
        <source>Stile</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Al livello massimo l&apos;indicatore si gonfia e rimbalza.</source>
        <translation>Au niveau maximal, l’indicateur gonfle et rebondit.</translation>
    </message>
    <message>
        <source>Cerchio</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>Pillola</source>
        <translation>Pilule</translation>
    </message>
</context>
<context>
    <name>HUDStyle</name>
    <message>
        <source>SBLOCCATO · SBLOCCATO · </source>
        <translation>DÉVERROUILLÉ · DÉVERROUILLÉ · </translation>
    </message>
    <message>
        <source>Muto</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Luminosità</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Sbloccato</source>
        <translation>Déverrouillé</translation>
    </message>
    <message>
        <source>Monitor esterno</source>
        <translation>Écran externe</translation>
    </message>
    <message>
        <source>Maiuscole</source>
        <translation>Majuscules</translation>
    </message>
    <message>
        <source>Full immersion</source>
        <translation>Concentration</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1&#xa0;%</translation>
    </message>
</context>
<context>
    <name>HiddenDiagnostics</name>
    <message>
        <source>Copia diagnostica</source>
        <translation>Copier le diagnostic</translation>
    </message>
    <message>
        <source>Da incollare quando qualcosa non va.</source>
        <translation>À coller quand quelque chose ne va pas.</translation>
    </message>
</context>
<context>
    <name>HookInstaller</name>
    <message>
        <source>Le impostazioni di Claude Code non sono leggibili: non le tocco.</source>
        <translation>Les réglages de Claude Code sont illisibles&#xa0;: je n’y touche pas.</translation>
    </message>
    <message>
        <source>Non riesco a scrivere le impostazioni di Claude Code.</source>
        <translation>Impossible d’écrire les réglages de Claude Code.</translation>
    </message>
</context>
<context>
    <name>InviteChips</name>
    <message>
        <source>Rifiuta</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Forse</source>
        <translation>Peut-être</translation>
    </message>
    <message>
        <source>Accetta</source>
        <translation>Accepter</translation>
    </message>
</context>
<context>
    <name>JoinChip</name>
    <message>
        <source>Partecipa</source>
        <translation>Rejoindre</translation>
    </message>
</context>
<context>
    <name>JoinEventCard</name>
    <message>
        <source>Partecipa</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>LanguageSettings</name>
    <message>
        <source>Lingua</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Lingua dell&apos;app</source>
        <translation>Langue de l’app</translation>
    </message>
    <message>
        <source>Vale dal prossimo avvio di Quillanthor.</source>
        <translation>S’applique au prochain lancement de Quillanthor.</translation>
    </message>
</context>
<context>
    <name>LinkFootnote</name>
    <message>
        <source>Le 5 app con più notifiche. Trascina: chi sta in alto passa avanti.</source>
        <translation>Les 5 apps avec le plus de notifications. Glissez&#xa0;: celle du haut passe en premier.</translation>
    </message>
    <message>
        <source>vai qui</source>
        <translation>cliquez ici</translation>
    </message>
    <message>
        <source>Se vuoi modificare le app che possono mandarti notifiche, %1.</source>
        <translation>Pour changer les apps qui peuvent vous envoyer des notifications, %1.</translation>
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
        <translation>Musique</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Réunion</translation>
    </message>
</context>
<context>
    <name>MacBatteryAlert</name>
    <message>
        <source>Batteria</source>
        <translation>Batterie</translation>
    </message>
</context>
<context>
    <name>MacBatteryCard</name>
    <message>
        <source>Batteria del computer</source>
        <translation>Batterie de l’ordinateur</translation>
    </message>
</context>
<context>
    <name>MacBatteryTexts</name>
    <message>
        <source>Batteria quasi scarica</source>
        <translation>Batterie presque vide</translation>
    </message>
    <message>
        <source>Batteria scarica</source>
        <translation>Batterie faible</translation>
    </message>
    <message>
        <source>Carica completa</source>
        <translation>Charge complète</translation>
    </message>
    <message>
        <source>In carica</source>
        <translation>En charge</translation>
    </message>
    <message>
        <source>Alimentatore collegato</source>
        <translation>Chargeur branché</translation>
    </message>
    <message>
        <source>Puoi scollegare l&apos;alimentatore</source>
        <translation>Vous pouvez débrancher le chargeur</translation>
    </message>
    <message>
        <source>Ricarica in pausa</source>
        <translation>Charge en pause</translation>
    </message>
    <message>
        <source>Piena tra %1</source>
        <translation>Pleine dans %1</translation>
    </message>
    <message>
        <source>Circa %1 rimasti</source>
        <translation>Reste environ %1</translation>
    </message>
    <message>
        <source>Collega l&apos;alimentatore</source>
        <translation>Branchez le chargeur</translation>
    </message>
    <message>
        <source>Collega subito l&apos;alimentatore</source>
        <translation>Branchez vite le chargeur</translation>
    </message>
</context>
<context>
    <name>MediaCard</name>
    <message>
        <source>Il tuo prossimo brano sta arrivando</source>
        <translation>Votre prochain titre arrive</translation>
    </message>
</context>
<context>
    <name>MediaCardLayout</name>
    <message>
        <source>Musica</source>
        <translation>Musique</translation>
    </message>
</context>
<context>
    <name>MediaMusicLayout</name>
    <message>
        <source>Brano precedente</source>
        <translation>Morceau précédent</translation>
    </message>
    <message>
        <source>Brano successivo</source>
        <translation>Morceau suivant</translation>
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
        <translation>Lire</translation>
    </message>
</context>
<context>
    <name>MediaViewRules</name>
    <message>
        <source>Vocale non ancora scaricato: aprilo nell&apos;app</source>
        <translation>Message vocal pas encore téléchargé&#xa0;: ouvrez-le dans l’app</translation>
    </message>
    <message>
        <source>Scaricamento del vocale…</source>
        <translation>Téléchargement du message vocal…</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Ascolta il vocale</source>
        <translation>Écouter le message vocal</translation>
    </message>
</context>
<context>
    <name>MeetingCard</name>
    <message>
        <source>Silenzia microfono</source>
        <translation>Couper le micro</translation>
    </message>
    <message>
        <source>Disattiva videocamera</source>
        <translation>Désactiver la caméra</translation>
    </message>
    <message>
        <source>Attiva videocamera</source>
        <translation>Activer la caméra</translation>
    </message>
    <message>
        <source>Condividi lo schermo</source>
        <translation>Partager l&apos;écran</translation>
    </message>
    <message>
        <source>Disattiva l&apos;audio</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>Abbandona la chiamata</source>
        <translation>Quitter l&apos;appel</translation>
    </message>
</context>
<context>
    <name>MeetingCards</name>
    <message>
        <source>In chiamata</source>
        <translation>En appel</translation>
    </message>
    <message>
        <source>In riunione</source>
        <translation>En réunion</translation>
    </message>
    <message>
        <source>Riunione</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>Sta per iniziare</source>
        <translation>Va commencer</translation>
    </message>
    <message>
        <source>È iniziata</source>
        <translation>A commencé</translation>
    </message>
    <message>
        <source>Inizia tra %1</source>
        <translation>Commence dans %1</translation>
    </message>
    <message>
        <source>Inizia tra %1 min</source>
        <translation>Commence dans %1 min</translation>
    </message>
    <message>
        <source>Entra nella riunione</source>
        <translation>Rejoindre la réunion</translation>
    </message>
    <message>
        <source>Entra nella riunione (%1)</source>
        <translation>Rejoindre la réunion (%1)</translation>
    </message>
    <message>
        <source>Accessibilità del desktop spenta</source>
        <translation>Accessibilité du bureau désactivée</translation>
    </message>
</context>
<context>
    <name>MeetingEnterButton</name>
    <message>
        <source>Entra nella riunione</source>
        <translation>Rejoindre la réunion</translation>
    </message>
</context>
<context>
    <name>MeetingSoonCard</name>
    <message>
        <source>Entra</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>MenuPopover</name>
    <message>
        <source>Completa la configurazione…</source>
        <translation>Terminer la configuration…</translation>
    </message>
    <message>
        <source>Consumi AI</source>
        <translation>Consommation IA</translation>
    </message>
    <message>
        <source>Permessi</source>
        <translation>Autorisations</translation>
    </message>
    <message>
        <source>Concedi l&apos;accesso alle notifiche…</source>
        <translation>Autoriser l’accès aux notifications…</translation>
    </message>
    <message>
        <source>Controllo in corso…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>Non riesco a controllare. Riprova</source>
        <translation>Vérification impossible. Réessayer</translation>
    </message>
    <message>
        <source>Aggiorna alla %1</source>
        <translation>Mettre à jour vers la %1</translation>
    </message>
    <message>
        <source>NUOVA</source>
        <translation>NOUVELLE</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Attiva pomodoro</source>
        <translation>Lancer un pomodoro</translation>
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
        <translation>Personnaliser</translation>
    </message>
    <message>
        <source>Impostazioni…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Esci da Quillanthor</source>
        <translation>Quitter Quillanthor</translation>
    </message>
</context>
<context>
    <name>MissedClearButton</name>
    <message>
        <source>Cancella tutte</source>
        <translation>Tout effacer</translation>
    </message>
</context>
<context>
    <name>MissedList</name>
    <message>
        <source>Notifiche perse</source>
        <translation>Notifications manquées</translation>
    </message>
</context>
<context>
    <name>MissedListCard</name>
    <message>
        <source>ora</source>
        <translation>maintenant</translation>
    </message>
    <message>
        <source>%1 min fa</source>
        <translation>il y a %1 min</translation>
    </message>
    <message>
        <source>ieri %1</source>
        <translation>hier %1</translation>
    </message>
    <message>
        <source>Richiudi i messaggi</source>
        <translation>Replier les messages</translation>
    </message>
    <message>
        <source>Mostra tutti i messaggi</source>
        <translation>Voir tous les messages</translation>
    </message>
</context>
<context>
    <name>MissedPillView</name>
    <message>
        <source>1 notifica persa</source>
        <translation>1 notification manquée</translation>
    </message>
    <message numerus="yes">
        <source>%n notifiche perse</source>
        <translation>
            <numerusform>%n notification manquée</numerusform>
            <numerusform>%n notifications manquées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MissedRowRemove</name>
    <message>
        <source>Togli questa notifica</source>
        <translation>Retirer cette notification</translation>
    </message>
</context>
<context>
    <name>NotchModel</name>
    <message>
        <source>1 nuova notifica</source>
        <translation>1 nouvelle notification</translation>
    </message>
    <message>
        <source>%lld nuove notifiche</source>
        <translation>%lld nouvelles notifications</translation>
    </message>
</context>
<context>
    <name>NotchPullAction</name>
    <message>
        <source>Niente</source>
        <translation>Rien</translation>
    </message>
    <message>
        <source>Mostra i consumi AI</source>
        <translation>Afficher la consommation IA</translation>
    </message>
    <message>
        <source>Apri il vassoio file</source>
        <translation>Ouvrir le plateau de fichiers</translation>
    </message>
</context>
<context>
    <name>NotchSpinner</name>
    <message>
        <source>Caricamento</source>
        <translation>Chargement</translation>
    </message>
</context>
<context>
    <name>NotchTrayActions</name>
    <message>
        <source>Dove salvo il file?</source>
        <translation>Où enregistrer le fichier&#xa0;?</translation>
    </message>
    <message>
        <source>Salva qui</source>
        <translation>Enregistrer ici</translation>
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
        <translation>Aucune app trouvée</translation>
    </message>
    <message>
        <source>Serve l&apos;Accesso completo al disco.</source>
        <translation>L’Accès complet au disque est requis.</translation>
    </message>
    <message>
        <source>Nessuna app con questo nome</source>
        <translation>Aucune app de ce nom</translation>
    </message>
</context>
<context>
    <name>NotificationClickThrough</name>
    <message>
        <source>aperta la schermata esatta</source>
        <translation>écran exact ouvert</translation>
    </message>
    <message>
        <source>aperta l&apos;app</source>
        <translation>app ouverte</translation>
    </message>
    <message>
        <source>errore</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>Calendario</source>
        <translation>Calendrier</translation>
    </message>
</context>
<context>
    <name>NotificationSettings</name>
    <message>
        <source>Mostra le notifiche delle app</source>
        <translation>Afficher les notifications des apps</translation>
    </message>
    <message>
        <source>Serve l&apos;Accesso completo al disco.</source>
        <translation>L’Accès complet au disque est requis.</translation>
    </message>
    <message>
        <source>Apri…</source>
        <translation>Ouvrir…</translation>
    </message>
    <message>
        <source>Durata</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Quanto resta aperta una notifica.</source>
        <translation>Temps d’affichage d’une notification.</translation>
    </message>
    <message>
        <source>Breve</source>
        <translation>Courte</translation>
    </message>
    <message>
        <source>Normale</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Lunga</source>
        <translation>Longue</translation>
    </message>
    <message>
        <source>Riunione in arrivo</source>
        <translation>Réunion à venir</translation>
    </message>
    <message>
        <source>Un minuto prima scende la card con «Entra» (serve il permesso Calendari).</source>
        <translation>Une minute avant, la carte descend avec «&#xa0;Rejoindre&#xa0;» (autorisation Calendriers requise).</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Notifications manquées</translation>
    </message>
    <message>
        <source>Una pillola con quelle che non hai aperto.</source>
        <translation>Une pilule avec celles que vous n’avez pas ouvertes.</translation>
    </message>
    <message>
        <source>Le notifiche compaiono solo nel notch.</source>
        <translation>Les notifications n’apparaissent que dans le notch.</translation>
    </message>
    <message>
        <source>Nascondi il testo se condividi</source>
        <translation>Masquer le texte en partage</translation>
    </message>
    <message>
        <source>Con lo schermo condiviso resta solo l&apos;app.</source>
        <translation>Écran partagé, seule l’app reste visible.</translation>
    </message>
    <message>
        <source>Mostrale anche sulla schermata di blocco.</source>
        <translation>Les afficher aussi sur l’écran de verrouillage.</translation>
    </message>
    <message>
        <source>Sul blocco schermo: app, numero di notifiche e &quot;Sblocca per leggere&quot;.</source>
        <translation>Écran verrouillé&#xa0;: app, nombre de notifications et «&#xa0;Déverrouiller pour lire&#xa0;».</translation>
    </message>
    <message>
        <source>Mostra meno</source>
        <translation>Afficher moins</translation>
    </message>
    <message>
        <source>Mostra tutte (%1)</source>
        <translation>Tout afficher (%1)</translation>
    </message>
    <message>
        <source>Le app spente non compaiono nel notch.</source>
        <translation>Les apps désactivées n’apparaissent pas dans le notch.</translation>
    </message>
    <message>
        <source>Le notifiche del computer compaiono nel notch.</source>
        <translation>Les notifications de l’ordinateur apparaissent dans le notch.</translation>
    </message>
    <message>
        <source>Notifiche a computer bloccato</source>
        <translation>Notifications écran verrouillé</translation>
    </message>
    <message>
        <source>Nascondi il testo a computer bloccato</source>
        <translation>Masquer le texte si verrouillé</translation>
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
            <numerusform>%n app · désactivées&#xa0;: %1</numerusform>
            <numerusform>%n apps · désactivées&#xa0;: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Nascondi i banner del sistema</source>
        <translation>Masquer les bannières du système</translation>
    </message>
    <message>
        <source>Le app spente tornano ai banner del sistema.</source>
        <translation>Les apps désactivées reviennent aux bannières du système.</translation>
    </message>
</context>
<context>
    <name>NotificationText</name>
    <message>
        <source>ora</source>
        <translation>maintenant</translation>
    </message>
    <message>
        <source>Partecipa</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Sblocca per leggere</source>
        <translation>Déverrouiller pour lire</translation>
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
        <translation>Musique</translation>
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
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Scendono dal notch, e rispondi da lì.</source>
        <translation>Elles descendent du notch&#xa0;: répondez-y.</translation>
    </message>
    <message>
        <source>Musica</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>Spotify, Musica e video di YouTube.</source>
        <translation>Spotify, Musique et vidéos YouTube.</translation>
    </message>
    <message>
        <source>Volume e luminosità</source>
        <translation>Volume et luminosité</translation>
    </message>
    <message>
        <source>Dispositivi</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>AirPods, mouse e tastiere con la batteria.</source>
        <translation>AirPods, souris, claviers et leur batterie.</translation>
    </message>
    <message>
        <source>Vassoio file</source>
        <translation>Plateau de fichiers</translation>
    </message>
    <message>
        <source>Riunioni</source>
        <translation>Réunions</translation>
    </message>
    <message>
        <source>Microfono, video e schermo dal notch.</source>
        <translation>Micro, vidéo et écran depuis le notch.</translation>
    </message>
    <message>
        <source>Consumi AI</source>
        <translation>Consommation IA</translation>
    </message>
    <message>
        <source>Limiti di Claude e ChatGPT, con avvisi.</source>
        <translation>Limites de Claude et ChatGPT, avec alertes.</translation>
    </message>
    <message>
        <source>Carica completa e batteria bassa.</source>
        <translation>Charge complète et batterie faible.</translation>
    </message>
    <message>
        <source>Notifiche perse</source>
        <translation>Notifications manquées</translation>
    </message>
    <message>
        <source>Quelle arrivate mentre eri via.</source>
        <translation>Celles arrivées pendant votre absence.</translation>
    </message>
    <message>
        <source>Smartphone</source>
        <translation>Smartphone</translation>
    </message>
    <message>
        <source>iPhone e Android col cavo.</source>
        <translation>iPhone et Android par câble.</translation>
    </message>
    <message>
        <source>Batteria dei dispositivi</source>
        <translation>Batterie des appareils</translation>
    </message>
    <message>
        <source>Avviso se mouse e cuffie si scaricano.</source>
        <translation>Alerte si souris et écouteurs faiblissent.</translation>
    </message>
    <message>
        <source>Batteria del computer</source>
        <translation>Batterie de l’ordinateur</translation>
    </message>
    <message>
        <source>Inizia</source>
        <translation>Commencer</translation>
    </message>
    <message>
        <source>Continua</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Più tardi</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Inizia a usarlo</source>
        <translation>C’est parti</translation>
    </message>
    <message>
        <source>Accesso completo al disco</source>
        <translation>Accès complet au disque</translation>
    </message>
    <message>
        <source>Accessibilità</source>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <source>Per leggere le notifiche delle app.</source>
        <translation>Pour lire les notifications des apps.</translation>
    </message>
    <message>
        <source>Per volume, luminosità e risposte rapide.</source>
        <translation>Pour le volume, la luminosité et les réponses rapides.</translation>
    </message>
    <message>
        <source>Per i dispositivi e la loro batteria.</source>
        <translation>Pour les appareils et leur batterie.</translation>
    </message>
    <message>
        <source>Su Linux basta un servizio di notifiche attivo nella sessione.</source>
        <translation>Sous Linux, un service de notifications actif dans la session suffit.</translation>
    </message>
    <message>
        <source>Trascina l&apos;icona nell&apos;elenco e attiva l&apos;interruttore.</source>
        <translation>Glissez l’icône dans la liste et activez l’interrupteur.</translation>
    </message>
    <message>
        <source>Accendi il Bluetooth nelle impostazioni.</source>
        <translation>Activez le Bluetooth dans les réglages.</translation>
    </message>
    <message>
        <source>%1 di %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>Pillola o cerchio, al posto di quelli del sistema.</source>
        <translation>Pilule ou cercle, à la place de ceux du système.</translation>
    </message>
    <message>
        <source>File sul notch: invio al telefono, ZIP, conversioni.</source>
        <translation>Sur le notch : envoi au téléphone, ZIP, conversions.</translation>
    </message>
    <message>
        <source>Un permesso e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>Une autorisation et Quillanthor est au complet. Aucun compte, aucun serveur.</translation>
    </message>
    <message>
        <source>Due permessi e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>Deux autorisations et Quillanthor est au complet. Aucun compte, aucun serveur.</translation>
    </message>
    <message>
        <source>Tre permessi e Quillanthor è al completo. Nessun account, nessun server.</source>
        <translation>Trois autorisations et Quillanthor est complet. Aucun compte, aucun serveur.</translation>
    </message>
</context>
<context>
    <name>OnboardingContent</name>
    <message>
        <source>Indietro</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>OnboardingGuide</name>
    <message>
        <source>Torna alla presentazione</source>
        <translation>Retour à la présentation</translation>
    </message>
</context>
<context>
    <name>OpenVideoButton</name>
    <message>
        <source>Apri video</source>
        <translation>Ouvrir la vidéo</translation>
    </message>
</context>
<context>
    <name>PermissionCard</name>
    <message>
        <source>Attivo</source>
        <translation>Actif</translation>
    </message>
    <message>
        <source>Non serve su Linux</source>
        <translation>Inutile sous Linux</translation>
    </message>
    <message>
        <source>In attesa…</source>
        <translation>En attente…</translation>
    </message>
    <message>
        <source>Concedi</source>
        <translation>Autoriser</translation>
    </message>
</context>
<context>
    <name>PermissionsStep</name>
    <message>
        <source>Tutto resta sul tuo </source>
        <translation>Tout reste sur votre </translation>
    </message>
    <message>
        <source>computer.</source>
        <translation>ordinateur.</translation>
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
        <translation>Branché par câble</translation>
    </message>
    <message>
        <source>Autorizza il computer sull&apos;iPhone</source>
        <translation>Autorisez l’ordinateur sur l’iPhone</translation>
    </message>
    <message>
        <source>Carico · collegato al computer</source>
        <translation>Chargé · branché à l’ordinateur</translation>
    </message>
    <message>
        <source>In carica dal computer</source>
        <translation>En charge sur l’ordinateur</translation>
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
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Ferma</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Tempo scaduto</source>
        <translation>Temps écoulé</translation>
    </message>
    <message>
        <source>Pomodoro da %1 min completato</source>
        <translation>Pomodoro de %1 min terminé</translation>
    </message>
    <message>
        <source>Ricomincia</source>
        <translation>Recommencer</translation>
    </message>
    <message>
        <source>Fermato</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>In pausa</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Concentrazione</source>
        <translation>Concentration</translation>
    </message>
    <message>
        <source>Riprendi</source>
        <translation>Reprendre</translation>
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
        <translation>Lancer</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>PrioritySettings</name>
    <message>
        <source>Priorità delle notifiche</source>
        <translation>Priorité des notifications</translation>
    </message>
    <message>
        <source>Ancora nessuna app</source>
        <translation>Encore aucune app</translation>
    </message>
    <message>
        <source>Appaiono qui appena mandano una notifica.</source>
        <translation>Elles s’affichent ici dès leur première notification.</translation>
    </message>
    <message>
        <source>Prima</source>
        <translation>Première</translation>
    </message>
    <message>
        <source>Priorità delle tab</source>
        <translation>Priorité des onglets</translation>
    </message>
    <message>
        <source>La prima sta davanti quando passi sul notch.</source>
        <translation>Le premier passe devant quand vous survolez le notch.</translation>
    </message>
    <message>
        <source>Davanti</source>
        <translation>Devant</translation>
    </message>
</context>
<context>
    <name>PrivacySettings</name>
    <message>
        <source>Risulta mancante anche se è attivo? Togli Quillanthor con − e aggiungilo di nuovo. Se Automazione non compare o non si imposta, apri un&apos;app di musica: il banner di richiesta comparirà in automatico.</source>
        <translation>Signalé comme manquant alors qu’il est actif&#xa0;? Retirez Quillanthor avec − et ajoutez-le à nouveau. Si Automatisation n’apparaît pas ou ne se règle pas, ouvrez une app de musique&#xa0;: la bannière de demande s’affichera d’elle-même.</translation>
    </message>
    <message>
        <source>Concesso</source>
        <translation>Accordé</translation>
    </message>
    <message>
        <source>Apri le impostazioni del sistema</source>
        <translation>Ouvrir les paramètres du système</translation>
    </message>
    <message>
        <source>Applicazioni</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Da concedere</source>
        <translation>À accorder</translation>
    </message>
    <message>
        <source>Accesso completo al disco</source>
        <translation>Accès complet au disque</translation>
    </message>
    <message>
        <source>Per leggere le notifiche.</source>
        <translation>Pour lire les notifications.</translation>
    </message>
    <message>
        <source>Su Linux basta un servizio di notifiche attivo nella sessione.</source>
        <translation>Sous Linux, un service de notifications actif dans la session suffit.</translation>
    </message>
    <message>
        <source>Accessibilità</source>
        <translation>Accessibilité</translation>
    </message>
    <message>
        <source>Per i dispositivi e la loro batteria.</source>
        <translation>Pour les appareils et leur batterie.</translation>
    </message>
    <message>
        <source>Questo desktop non ha una pagina di impostazioni per il Bluetooth.</source>
        <translation>Ce bureau n’a pas de page de réglages pour le Bluetooth.</translation>
    </message>
    <message>
        <source>Non disponibile su Linux</source>
        <translation>Indisponible sous Linux</translation>
    </message>
    <message>
        <source>Calendari</source>
        <translation>Calendriers</translation>
    </message>
    <message>
        <source>Per il pulsante Partecipa nelle notifiche delle riunioni.</source>
        <translation>Pour le bouton Rejoindre dans les notifications de réunion.</translation>
    </message>
    <message>
        <source>Per i comandi di Spotify e per rispondere da Messaggi.</source>
        <translation>Pour les commandes de Spotify et pour répondre depuis Messages.</translation>
    </message>
    <message>
        <source>Automazione</source>
        <translation>Automatisation</translation>
    </message>
    <message>
        <source>Per i comandi di Spotify e per rispondere da Messaggi. Già concesso? Apri Spotify e fai partire un brano: lo stato si aggiorna da solo.</source>
        <translation>Pour les commandes de Spotify et pour répondre depuis Messages. Déjà accordé&#xa0;? Ouvrez Spotify et lancez un titre&#xa0;: l’état se met à jour tout seul.</translation>
    </message>
    <message>
        <source>Per leggere e premere i comandi delle riunioni e delle chat.</source>
        <translation>Pour lire et actionner les commandes des réunions et des discussions.</translation>
    </message>
    <message>
        <source>Le app Chromium ed Electron (Chrome, Teams, Discord, Slack) vanno avviate con --force-renderer-accessibility.</source>
        <translation>Les apps Chromium et Electron (Chrome, Teams, Discord, Slack) doivent être lancées avec --force-renderer-accessibility.</translation>
    </message>
    <message>
        <source>Non disponibile su questo desktop</source>
        <translation>Indisponible sur ce bureau</translation>
    </message>
    <message>
        <source>Nessun Evolution Data Server</source>
        <translation>Aucun Evolution Data Server</translation>
    </message>
    <message>
        <source>Su Linux i calendari si leggono da Evolution Data Server (Calendario di GNOME, Evolution, Account online).</source>
        <translation>Sous Linux, les calendriers sont lus depuis Evolution Data Server (Agenda de GNOME, Evolution, Comptes en ligne).</translation>
    </message>
    <message>
        <source>Lettura in corso</source>
        <translation>Lecture en cours</translation>
    </message>
    <message>
        <source>Per sostituire gli indicatori del sistema.</source>
        <translation>Pour remplacer les indicateurs du système.</translation>
    </message>
</context>
<context>
    <name>ReactChip</name>
    <message>
        <source>Reagisci</source>
        <translation>Réagir</translation>
    </message>
</context>
<context>
    <name>ReactionRow</name>
    <message>
        <source>Reazione inviata</source>
        <translation>Réaction envoyée</translation>
    </message>
</context>
<context>
    <name>Reply</name>
    <message>
        <source>Consenti a Quillanthor di controllare Messaggi (Privacy › Automazione)</source>
        <translation>Autorisez Quillanthor à contrôler Messages (Confidentialité › Automatisation)</translation>
    </message>
    <message>
        <source>Messaggi non ha inviato la risposta</source>
        <translation>Messages n’a pas envoyé la réponse</translation>
    </message>
    <message>
        <source>Chat non trovata in %1 Web</source>
        <translation>Discussion introuvable dans %1 Web</translation>
    </message>
    <message>
        <source>Più chat con questo nome: rispondi da %1</source>
        <translation>Plusieurs discussions de ce nom&#xa0;: répondez depuis %1</translation>
    </message>
    <message>
        <source>C&apos;è una bozza in questa chat: rispondi da %1</source>
        <translation>Brouillon dans cette discussion&#xa0;: répondez depuis %1</translation>
    </message>
    <message>
        <source>%1 Web non ha inviato la risposta</source>
        <translation>%1 Web n’a pas envoyé la réponse</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp: forse non è partito</source>
        <translation>Vérifiez dans WhatsApp&#xa0;: envoi incertain</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp: %1</source>
        <translation>Vérifiez dans WhatsApp&#xa0;: %1</translation>
    </message>
    <message>
        <source>Controlla su Telegram: forse non è partito</source>
        <translation>Vérifiez dans Telegram&#xa0;: envoi incertain</translation>
    </message>
    <message>
        <source>Controlla su Telegram: %1</source>
        <translation>Vérifiez dans Telegram&#xa0;: %1</translation>
    </message>
    <message>
        <source>Chat non trovata in Telegram Web</source>
        <translation>Discussion introuvable dans Telegram Web</translation>
    </message>
    <message>
        <source>Telegram Web non ha inviato la risposta</source>
        <translation>Telegram Web n’a pas envoyé la réponse</translation>
    </message>
    <message>
        <source>Reazione non riuscita</source>
        <translation>Échec de la réaction</translation>
    </message>
    <message>
        <source>Controlla su WhatsApp</source>
        <translation>Vérifiez dans WhatsApp</translation>
    </message>
</context>
<context>
    <name>ReplyChip</name>
    <message>
        <source>Rispondi</source>
        <translation>Répondre</translation>
    </message>
</context>
<context>
    <name>ReplyStyleActions</name>
    <message>
        <source>Rispondi</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>Reagisci</source>
        <translation>Réagir</translation>
    </message>
</context>
<context>
    <name>ReplyTextArea</name>
    <message>
        <source>Rispondi a %1</source>
        <translation>Répondre à %1</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Répondre</translation>
    </message>
</context>
<context>
    <name>ReplyViewRules</name>
    <message>
        <source>Rispondi nel gruppo %1…</source>
        <translation>Répondre dans le groupe %1…</translation>
    </message>
    <message>
        <source>Rispondi a %1 su WhatsApp…</source>
        <translation>Répondre à %1 sur WhatsApp…</translation>
    </message>
    <message>
        <source>Rispondi a %1 su Telegram…</source>
        <translation>Répondre à %1 sur Telegram…</translation>
    </message>
    <message>
        <source>Rispondi a %1…</source>
        <translation>Répondre à %1…</translation>
    </message>
</context>
<context>
    <name>ReplyViews</name>
    <message>
        <source>Invia</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>Inviato a %1</source>
        <translation>Envoyé à %1</translation>
    </message>
</context>
<context>
    <name>SettingsReset</name>
    <message>
        <source>Ripristinare le impostazioni?</source>
        <translation>Réinitialiser les réglages&#xa0;?</translation>
    </message>
    <message>
        <source>Tutte le opzioni tornano come al primo avvio e Quillanthor si riapre. Gli strumenti AI collegati e i permessi di sistema restano.</source>
        <translation>Toutes les options reprennent leur valeur initiale et Quillanthor redémarre. Les outils IA connectés et les autorisations du système sont conservés.</translation>
    </message>
    <message>
        <source>Ripristina</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>SettingsSection</name>
    <message>
        <source>Generali</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Personalizza</source>
        <translation>Personnaliser</translation>
    </message>
    <message>
        <source>Notifiche</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Dispositivi</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>Vassoio file</source>
        <translation>Plateau de fichiers</translation>
    </message>
    <message>
        <source>Strumenti AI</source>
        <translation>Outils IA</translation>
    </message>
    <message>
        <source>Permessi</source>
        <translation>Autorisations</translation>
    </message>
    <message>
        <source>Feedback &amp; Informazioni</source>
        <translation>Avis et informations</translation>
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
        <translation>Réglages de Quillanthor</translation>
    </message>
</context>
<context>
    <name>ShellCards</name>
    <message>
        <source>Goditi il nuovo aggiornamento</source>
        <translation>Profitez de la mise à jour</translation>
    </message>
    <message>
        <source>Hai già l&apos;ultima versione di Quillanthor!</source>
        <translation>Vous avez déjà la dernière version de Quillanthor&#xa0;!</translation>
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
        <translation>Mise à jour disponible</translation>
    </message>
</context>
<context>
    <name>StackLayout</name>
    <message>
        <source>+%lld altre</source>
        <translation>+%lld autres</translation>
    </message>
</context>
<context>
    <name>StartupSettings</name>
    <message>
        <source>Quillanthor parte da solo quando accedi.</source>
        <translation>Quillanthor démarre seul à l’ouverture de session.</translation>
    </message>
    <message>
        <source>Apri…</source>
        <translation>Ouvrir…</translation>
    </message>
    <message>
        <source>Apri all&apos;avvio del computer</source>
        <translation>Ouvrir au démarrage de l’ordinateur</translation>
    </message>
    <message>
        <source>Da approvare nelle impostazioni di avvio del sistema.</source>
        <translation>À approuver dans les réglages de démarrage du système.</translation>
    </message>
    <message>
        <source>Non riesco ad aggiungerla alle applicazioni di avvio.</source>
        <translation>Impossible de l’ajouter aux applications au démarrage.</translation>
    </message>
</context>
<context>
    <name>SystemBanners</name>
    <message>
        <source>Questo desktop non permette di nascondere i banner delle singole app: restano come sono.</source>
        <translation>Ce bureau ne permet pas de masquer les bannières d’une seule app&#xa0;: elles restent telles quelles.</translation>
    </message>
    <message>
        <source>Preferenze delle notifiche non trovate: serve l&apos;Accesso completo al disco.</source>
        <translation>Préférences de notifications introuvables&#xa0;: l’Accès complet au disque est requis.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di GNOME.</source>
        <translation>Impossible de modifier les réglages de notifications de GNOME.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le preferenze delle notifiche del sistema.</source>
        <translation>Impossible de modifier les préférences de notifications du système.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di KDE Plasma.</source>
        <translation>Impossible de modifier les réglages de notifications de KDE Plasma.</translation>
    </message>
    <message>
        <source>Non riesco a modificare le impostazioni delle notifiche di Xfce.</source>
        <translation>Impossible de modifier les réglages de notifications de Xfce.</translation>
    </message>
</context>
<context>
    <name>TrayCard</name>
    <message>
        <source>Vassoio</source>
        <translation>Plateau</translation>
    </message>
    <message>
        <source>Chiudi il vassoio</source>
        <translation>Fermer le plateau</translation>
    </message>
    <message>
        <source>Rilascia in una cartella</source>
        <translation>Déposer dans un dossier</translation>
    </message>
    <message>
        <source>Spostato</source>
        <translation>Déplacé</translation>
    </message>
    <message>
        <source>Spostati</source>
        <translation>Déplacés</translation>
    </message>
    <message>
        <source>Copiato</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Copiati</source>
        <translation>Copiés</translation>
    </message>
    <message>
        <source>Inviato</source>
        <translation>Envoyé</translation>
    </message>
    <message>
        <source>1 elemento spostato nella cartella</source>
        <translation>1 élément déplacé dans le dossier</translation>
    </message>
    <message>
        <source>%Ln elementi spostati nella cartella</source>
        <translation>%Ln éléments déplacés dans le dossier</translation>
    </message>
    <message>
        <source>1 elemento copiato nella cartella</source>
        <translation>1 élément copié dans le dossier</translation>
    </message>
    <message>
        <source>%Ln elementi copiati nella cartella</source>
        <translation>%Ln éléments copiés dans le dossier</translation>
    </message>
    <message>
        <source>Invio non riuscito: il dispositivo non è raggiungibile</source>
        <translation>Envoi impossible : l’appareil est injoignable</translation>
    </message>
    <message>
        <source>Invio al dispositivo…</source>
        <translation>Envoi à l’appareil…</translation>
    </message>
    <message>
        <source>1 elemento inviato al dispositivo</source>
        <translation>1 élément envoyé à l’appareil</translation>
    </message>
    <message>
        <source>%Ln elementi inviati al dispositivo</source>
        <translation>%Ln éléments envoyés à l’appareil</translation>
    </message>
</context>
<context>
    <name>TrayDropDelegate</name>
    <message>
        <source>Troppi file: il vassoio ne tiene al massimo %1</source>
        <translation>Trop de fichiers : le plateau en contient au plus %1</translation>
    </message>
    <message>
        <source>Troppo grande: il vassoio salva al massimo %1 MB</source>
        <translation>Trop volumineux : le plateau enregistre au plus %1 Mo</translation>
    </message>
</context>
<context>
    <name>TrayJob</name>
    <message>
        <source>Creo lo ZIP…</source>
        <translation>Création du ZIP…</translation>
    </message>
    <message>
        <source>Riduco il PDF…</source>
        <translation>Allègement du PDF…</translation>
    </message>
    <message>
        <source>Converto…</source>
        <translation>Conversion…</translation>
    </message>
</context>
<context>
    <name>TrayJobView</name>
    <message>
        <source>Scarica</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Copia in Download e mostra nel gestore dei file</source>
        <translation>Copier dans Téléchargements et afficher dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>TrayMorphItem</name>
    <message>
        <source>Mostra i file</source>
        <translation>Voir les fichiers</translation>
    </message>
</context>
<context>
    <name>TrayPileDragSource</name>
    <message>
        <source>Clic per vedere i file · Trascina in una cartella per spostarli</source>
        <translation>Cliquez pour voir les fichiers · Glissez vers un dossier pour les déplacer</translation>
    </message>
</context>
<context>
    <name>TraySentView</name>
    <message>
        <source>Vassoio</source>
        <translation>Plateau</translation>
    </message>
</context>
<context>
    <name>TraySettings</name>
    <message>
        <source>Trascina i file sul notch</source>
        <translation>Glissez des fichiers sur le notch</translation>
    </message>
    <message>
        <source>Salva in</source>
        <translation>Enregistrer dans</translation>
    </message>
    <message>
        <source>ZIP, PDF ridotti e immagini convertite quando premi Scarica.</source>
        <translation>ZIP, PDF allégés et images converties quand vous appuyez sur Télécharger.</translation>
    </message>
    <message>
        <source>Chiedi ogni volta</source>
        <translation>Demander à chaque fois</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Téléchargements</translation>
    </message>
    <message>
        <source>Scegli cartella…</source>
        <translation>Choisir un dossier…</translation>
    </message>
    <message>
        <source>Scegli</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Rilasciali nel vassoio e inviali a un dispositivo vicino.</source>
        <translation>Déposez-les dans le plateau et envoyez-les à un appareil proche.</translation>
    </message>
</context>
<context>
    <name>TrayToolBar</name>
    <message>
        <source>Indietro</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Tutti i file in Archivio.zip</source>
        <translation>Tous les fichiers dans Archivio.zip</translation>
    </message>
    <message>
        <source>Crea ZIP</source>
        <translation>Créer un ZIP</translation>
    </message>
    <message>
        <source>Crea lo ZIP accanto al file</source>
        <translation>Créer le ZIP à côté du fichier</translation>
    </message>
    <message>
        <source>ZIP unico</source>
        <translation>ZIP unique</translation>
    </message>
    <message>
        <source>Un unico ZIP</source>
        <translation>Un seul ZIP</translation>
    </message>
    <message>
        <source>ZIP per file</source>
        <translation>ZIP par fichier</translation>
    </message>
    <message>
        <source>Uno per file</source>
        <translation>Un par fichier</translation>
    </message>
    <message>
        <source>Uno ZIP per ogni file</source>
        <translation>Un ZIP pour chaque fichier</translation>
    </message>
    <message>
        <source>Riduci PDF</source>
        <translation>Alléger le PDF</translation>
    </message>
    <message>
        <source>Crea una copia più leggera del PDF (immagini compresse), accanto all&apos;originale</source>
        <translation>Créer une copie plus légère du PDF (images compressées), à côté de l’original</translation>
    </message>
    <message>
        <source>Le immagini in un PDF</source>
        <translation>Les images dans un PDF</translation>
    </message>
    <message>
        <source>Converti in %1</source>
        <translation>Convertir en %1</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Richiudi la pila</source>
        <translation>Refermer la pile</translation>
    </message>
    <message>
        <source>Comprimi in ZIP</source>
        <translation>Compresser en ZIP</translation>
    </message>
    <message>
        <source>Converti le immagini</source>
        <translation>Convertir les images</translation>
    </message>
    <message>
        <source>Invia a %1</source>
        <translation>Envoyer à %1</translation>
    </message>
    <message>
        <source>Copia i file: poi incollali in una cartella con Ctrl+V</source>
        <translation>Copiez les fichiers, puis collez-les dans un dossier avec Ctrl+V</translation>
    </message>
</context>
<context>
    <name>TrayTrashButton</name>
    <message>
        <source>Togli dal vassoio (il file resta dov&apos;è)</source>
        <translation>Retirer du plateau (le fichier reste à sa place)</translation>
    </message>
</context>
<context>
    <name>UpdateCelebrationCard</name>
    <message>
        <source>Goditi il nuovo aggiornamento</source>
        <translation>Profitez de la mise à jour</translation>
    </message>
    <message>
        <source>(Maledetti bug)</source>
        <translation>(Maudits bugs)</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>%1 %2 è pronto: clicca per vedere le novità.</source>
        <translation>%1 %2 est prêt&#xa0;: cliquez pour voir les nouveautés.</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>Aggiornamento disponibile</source>
        <translation>Mise à jour disponible</translation>
    </message>
</context>
<context>
    <name>UpdateInstaller</name>
    <message>
        <source>Il file scaricato non è valido. Riprova tra poco.</source>
        <translation>Le fichier téléchargé n’est pas valide. Réessayez dans un moment.</translation>
    </message>
    <message>
        <source>L&apos;aggiornamento non ha la nostra firma: non lo installo.</source>
        <translation>La mise à jour ne porte pas notre signature&#xa0;: je ne l’installe pas.</translation>
    </message>
    <message>
        <source>Il file scaricato non è più nuovo della versione che hai.</source>
        <translation>Le fichier téléchargé n’est pas plus récent que votre version.</translation>
    </message>
    <message>
        <source>Download non riuscito: sei connesso a internet?</source>
        <translation>Échec du téléchargement&#xa0;: êtes-vous connecté à Internet&#xa0;?</translation>
    </message>
    <message>
        <source>Non riesco a installare l&apos;aggiornamento. Riprova o scaricalo dal sito.</source>
        <translation>Impossible d’installer la mise à jour. Réessayez ou téléchargez-la sur le site.</translation>
    </message>
</context>
<context>
    <name>UpdateSettings</name>
    <message>
        <source>Aggiornamenti</source>
        <translation>Mises à jour</translation>
    </message>
    <message>
        <source>La tua versione</source>
        <translation>Votre version</translation>
    </message>
    <message>
        <source>Versione %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Quillanthor %1 è disponibile</source>
        <translation>Quillanthor %1 est disponible</translation>
    </message>
    <message>
        <source>Novità della %1</source>
        <translation>Nouveautés de la %1</translation>
    </message>
    <message>
        <source>Controlla automaticamente</source>
        <translation>Vérifier automatiquement</translation>
    </message>
    <message>
        <source>Ogni mezz&apos;ora; se c&apos;è una versione nuova te lo dice il notch.</source>
        <translation>Toutes les demi-heures&#xa0;; le notch vous signale toute nouvelle version.</translation>
    </message>
    <message>
        <source>Cerca aggiornamenti</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Controlla ora</source>
        <translation>Vérifier maintenant</translation>
    </message>
    <message>
        <source>Hai la %1. Si aggiorna in pochi secondi e si riapre da sola.</source>
        <translation>Vous avez la %1. Mise à jour en quelques secondes, puis l’app se rouvre.</translation>
    </message>
    <message>
        <source>Scarico l&apos;aggiornamento… %1%</source>
        <translation>Téléchargement de la mise à jour… %1&#xa0;%</translation>
    </message>
    <message>
        <source>Ultimo controllo %1.</source>
        <translation>Dernière vérification %1.</translation>
    </message>
    <message>
        <source>Nessuna novità · controllato %1.</source>
        <translation>Rien de nouveau · vérifié %1.</translation>
    </message>
    <message>
        <source>Controllo e preparo l&apos;installazione…</source>
        <translation>Vérification et préparation de l’installation…</translation>
    </message>
    <message>
        <source>Fatto: Quillanthor si riapre aggiornata.</source>
        <translation>Terminé&#xa0;: Quillanthor se rouvre à jour.</translation>
    </message>
    <message>
        <source>adesso</source>
        <translation>à l’instant</translation>
    </message>
    <message numerus="yes">
        <source>%n minuti fa</source>
        <translation>
            <numerusform>il y a %n minute</numerusform>
            <numerusform>il y a %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ore fa</source>
        <translation>
            <numerusform>il y a %n heure</numerusform>
            <numerusform>il y a %n heures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n giorni fa</source>
        <translation>
            <numerusform>il y a %n jour</numerusform>
            <numerusform>il y a %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>Non hai ancora controllato.</source>
        <translation>Vous n’avez pas encore vérifié.</translation>
    </message>
    <message>
        <source>Controllo in corso…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>Non riesco a controllare: sei connesso a internet?</source>
        <translation>Vérification impossible&#xa0;: êtes-vous connecté à Internet&#xa0;?</translation>
    </message>
    <message>
        <source>Scarica</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Aggiorna</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Aggiorno…</source>
        <translation>Mise à jour…</translation>
    </message>
    <message>
        <source>Da aggiornare</source>
        <translation>À mettre à jour</translation>
    </message>
    <message>
        <source>Ultima versione</source>
        <translation>Dernière version</translation>
    </message>
    <message>
        <source>Hai la %1. La aggiorna il gestore dei pacchetti del sistema.</source>
        <translation>Vous avez la %1. Le gestionnaire de paquets du système la met à jour.</translation>
    </message>
    <message>
        <source>Quillanthor è installata dal gestore dei pacchetti: si aggiorna con gli aggiornamenti del sistema. Le novità sono sulla pagina della versione.</source>
        <translation>Quillanthor est installée par le gestionnaire de paquets : elle se met à jour avec les mises à jour du système. Les nouveautés sont sur la page de la version.</translation>
    </message>
    <message>
        <source>Per aggiornare con un clic, tieni Quillanthor in una cartella in cui puoi scrivere.</source>
        <translation>Pour mettre à jour en un clic, gardez Quillanthor dans un dossier où vous pouvez écrire.</translation>
    </message>
    <message>
        <source>Apri la pagina</source>
        <translation>Ouvrir la page</translation>
    </message>
</context>
<context>
    <name>UsageHttpClient</name>
    <message>
        <source>indirizzo non sicuro</source>
        <translation>adresse non sécurisée</translation>
    </message>
    <message>
        <source>nessuna risposta in tempo</source>
        <translation>pas de réponse à temps</translation>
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
        <translation>Lire</translation>
    </message>
</context>
<context>
    <name>VoicePlayer</name>
    <message>
        <source>nessun dispositivo di uscita</source>
        <translation>aucun périphérique de sortie</translation>
    </message>
    <message>
        <source>formato non supportato dal dispositivo</source>
        <translation>format non pris en charge par le périphérique</translation>
    </message>
</context>
<context>
    <name>WebMessenger</name>
    <message>
        <source>Su WhatsApp: Impostazioni › Dispositivi collegati › Collega un dispositivo.</source>
        <translation>Dans WhatsApp&#xa0;: Réglages › Appareils connectés › Connecter un appareil.</translation>
    </message>
    <message>
        <source>Su Telegram: Impostazioni › Dispositivi › Collega dispositivo desktop.</source>
        <translation>Dans Telegram&#xa0;: Paramètres › Appareils › Connecter un appareil de bureau.</translation>
    </message>
    <message>
        <source>La pagina non ha risposto in tempo</source>
        <translation>La page n’a pas répondu à temps</translation>
    </message>
    <message>
        <source>%1 Web non collegato</source>
        <translation>%1 Web non connecté</translation>
    </message>
</context>
<context>
    <name>WebMessengerRows</name>
    <message>
        <source>Collega col codice QR.</source>
        <translation>Connectez avec le code QR.</translation>
    </message>
    <message>
        <source>Collega col codice QR. Fino ad allora le notifiche dell&apos;app %1 del computer non arrivano nel notch.</source>
        <translation>Connectez avec le code QR. D&apos;ici là, les notifications de l&apos;app %1 de l&apos;ordinateur n&apos;arrivent pas dans le notch.</translation>
    </message>
    <message>
        <source>Inquadra il codice col telefono</source>
        <translation>Scannez le code avec votre téléphone</translation>
    </message>
    <message>
        <source>Il codice si aggiorna da solo.</source>
        <translation>Le code se met à jour tout seul.</translation>
    </message>
    <message>
        <source>Mostra la pagina</source>
        <translation>Afficher la page</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Su WhatsApp: Impostazioni › Dispositivi collegati › Collega un dispositivo.</source>
        <translation>Dans WhatsApp&#xa0;: Réglages › Appareils connectés › Connecter un appareil.</translation>
    </message>
    <message>
        <source>Su Telegram: Impostazioni › Dispositivi › Collega dispositivo desktop.</source>
        <translation>Dans Telegram&#xa0;: Paramètres › Appareils › Connecter un appareil de bureau.</translation>
    </message>
    <message>
        <source>%1 chiede la password della verifica in due passaggi: scrivila nella pagina.</source>
        <translation>%1 demande le mot de passe de la validation en deux étapes&#xa0;: saisissez-le dans la page.</translation>
    </message>
    <message>
        <source>%1 Web non si è caricato: %2</source>
        <translation>%1 Web ne s’est pas chargé&#xa0;: %2</translation>
    </message>
    <message>
        <source>Non collegato</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Caricamento…</source>
        <translation>Chargement…</translation>
    </message>
    <message>
        <source>Da collegare</source>
        <translation>À connecter</translation>
    </message>
    <message>
        <source>Serve la password</source>
        <translation>Mot de passe requis</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Collega…</source>
        <translation>Connecter…</translation>
    </message>
    <message>
        <source>Scollega</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Nascondi</source>
        <translation>Masquer</translation>
    </message>
</context>
<context>
    <name>WelcomeStep</name>
    <message>
        <source>Il tuo notch, ma </source>
        <translation>Votre notch, mais </translation>
    </message>
    <message>
        <source>tovrino.</source>
        <translation>tovrino.</translation>
    </message>
    <message>
        <source>Notifiche, musica, volume, file e dispositivi escono dal notch
come una goccia d&apos;inchiostro, e ci rientrano quando hai finito.</source>
        <translation>Notifications, musique, volume, fichiers et appareils sortent du notch
comme une goutte d’encre, et y rentrent quand vous avez fini.</translation>
    </message>
</context>
<context>
    <name>WhatsAppChatDriver</name>
    <message>
        <source>Serve il permesso Accessibilità</source>
        <translation>Autorisation Accessibilité requise</translation>
    </message>
    <message>
        <source>Chat senza nome</source>
        <translation>Discussion sans nom</translation>
    </message>
    <message>
        <source>WhatsApp non si è aperto</source>
        <translation>WhatsApp ne s’est pas ouvert</translation>
    </message>
    <message>
        <source>WhatsApp non in esecuzione</source>
        <translation>WhatsApp n’est pas lancé</translation>
    </message>
    <message>
        <source>WhatsApp non è venuto davanti</source>
        <translation>WhatsApp n’est pas passé au premier plan</translation>
    </message>
    <message>
        <source>Finestra di WhatsApp non leggibile</source>
        <translation>Fenêtre de WhatsApp illisible</translation>
    </message>
    <message>
        <source>Chat non trovata tra le recenti di WhatsApp</source>
        <translation>Discussion absente des récentes de WhatsApp</translation>
    </message>
    <message>
        <source>Più chat con lo stesso nome</source>
        <translation>Plusieurs discussions du même nom</translation>
    </message>
    <message>
        <source>Non riesco ad aprire la chat</source>
        <translation>Impossible d’ouvrir la discussion</translation>
    </message>
    <message>
        <source>La chat aperta non corrisponde</source>
        <translation>La discussion ouverte ne correspond pas</translation>
    </message>
    <message>
        <source>C&apos;è una bozza nella chat: rispondi da WhatsApp</source>
        <translation>Brouillon dans la discussion&#xa0;: répondez depuis WhatsApp</translation>
    </message>
    <message>
        <source>Non riesco a scrivere nella chat</source>
        <translation>Impossible d’écrire dans la discussion</translation>
    </message>
    <message>
        <source>Invio annullato: la chat è cambiata</source>
        <translation>Envoi annulé&#xa0;: la discussion a changé</translation>
    </message>
</context>
<context>
    <name>WhatsAppPhoneSender</name>
    <message>
        <source>Serve il permesso Accessibilità per premere Invio</source>
        <translation>Autorisation Accessibilité requise pour appuyer sur Entrée</translation>
    </message>
    <message>
        <source>Testo non valido</source>
        <translation>Texte non valide</translation>
    </message>
    <message>
        <source>WhatsApp non si è aperto</source>
        <translation>WhatsApp ne s’est pas ouvert</translation>
    </message>
    <message>
        <source>Invio annullato: WhatsApp non è più davanti</source>
        <translation>Envoi annulé&#xa0;: WhatsApp n’est plus au premier plan</translation>
    </message>
</context>
</TS>
