// The demo's texts: our own texts in six languages, as the text banks the game loads by
// language.

#include "tools/datakit/demo/presentation/DemoTexts.h"

#include "game/format/Level.h"
#include "game/format/Texts.h"

#include <array>

namespace datakit::demo {
namespace {

namespace text = format::text;

// One text in every language, in bank order.
struct Text {
    // Position of the text in the finished bank, not its row in the table: textBank writes the
    // string to bank[id]. It has to lie in 0..highestTextId, because the bank has just that many
    // slots and the write has no range check. Rows may stand in any order, as the one for
    // storyOf(2) shows by following 129. Ids should be unique, since a second row with the same id
    // would replace the first one's string in the bank and appear twice in usedTextIds.
    int id;
    // The position in this array is the language number that textBank takes: 0 English, 1 French,
    // 2 German, 3 Italian, 4 Spanish, 5 Portuguese. Every row needs all its strings. A short row
    // still compiles and leaves null pointers at the end, and building a std::string from null is
    // undefined. Adjacent literals join, so a lost comma has the same effect: without the one
    // after "Change" in row 61, English would read "ChangeModifier", German's "Ändern" would move
    // into the French place and the Portuguese entry would be null. The pointers refer to string
    // literals, so nothing here is owned or freed.
    std::array<const char*, languageCount> versions;
};

// The language names are the same in every bank: each language in its own words.
const Text texts[] = {
    {0, {"Select", "Choisir", "Wählen", "Scegli", "Elegir", "Escolher"}},
    {text::exit, {"Exit", "Quitter", "Beenden", "Esci", "Salir", "Sair"}},
    {text::back, {"Back", "Retour", "Zurück", "Indietro", "Atrás", "Voltar"}},
    {menuText::play, {"Play", "Jouer", "Spielen", "Gioca", "Jugar", "Jogar"}},
    {menuText::options, {"Options", "Options", "Optionen", "Opzioni", "Opciones", "Opções"}},
    {menuText::language, {"Language", "Langue", "Sprache", "Lingua", "Idioma", "Idioma"}},
    {menuText::arena, {"Arena", "Arène", "Arena", "Arena", "Arena", "Arena"}},
    {menuText::about, {"About", "À propos", "Über", "Info", "Acerca de", "Sobre"}},
    {menuText::firstLanguageName, {"English", "English", "English", "English", "English", "English"}},
    {menuText::firstLanguageName + 1,
     {"Français", "Français", "Français", "Français", "Français", "Français"}},
    {menuText::firstLanguageName + 2, {"Deutsch", "Deutsch", "Deutsch", "Deutsch", "Deutsch", "Deutsch"}},
    {menuText::firstLanguageName + 3,
     {"Italiano", "Italiano", "Italiano", "Italiano", "Italiano", "Italiano"}},
    {menuText::firstLanguageName + 4, {"Español", "Español", "Español", "Español", "Español", "Español"}},
    {menuText::firstLanguageName + 5,
     {"Português", "Português", "Português", "Português", "Português", "Português"}},
    {14, {"OK", "OK", "OK", "OK", "OK", "OK"}},
    {text::yes, {"Yes", "Oui", "Ja", "Sì", "Sí", "Sim"}},
    {text::no, {"No", "Non", "Nein", "No", "No", "Não"}},
    {text::playWithSound,
     {"Play with sound?", "Jouer avec le son ?", "Mit Ton spielen?", "Giocare con l'audio?",
      "¿Jugar con sonido?", "Jogar com som?"}},
    {menuText::help, {"Help", "Aide", "Hilfe", "Aiuto", "Ayuda", "Ajuda"}},
    {text::loading,
     {"Loading...", "Chargement...", "Laden...", "Caricamento...", "Cargando...", "A carregar..."}},
    {menuText::quit, {"Quit", "Quitter", "Beenden", "Esci", "Salir", "Sair"}},
    {menuText::portOptions,
     {"PC options", "Options PC", "PC-Optionen", "Opzioni PC", "Opciones de PC", "Opções do PC"}},
    {menuText::resetProgress,
     {"Reset progress", "Effacer la progression", "Fortschritt löschen", "Azzera i progressi",
      "Borrar progreso", "Apagar progresso"}},
    {menuText::mainMenu,
     {"Main menu", "Menu principal", "Hauptmenü", "Menu principale", "Menú principal", "Menu principal"}},
    {text::continueOn, {"Continue", "Continuer", "Weiter", "Continua", "Continuar", "Continuar"}},
    {text::soundOption, {"Sound", "Son", "Ton", "Audio", "Sonido", "Som"}},
    {text::leaveLevel,
     {"Leave this level? Your progress in it will be lost.",
      "Quitter ce niveau ? Ta progression y sera perdue.",
      "Level verlassen? Dein Fortschritt darin geht verloren.",
      "Lasciare il livello? I progressi andranno persi.", "¿Salir del nivel? Perderás tu progreso en él.",
      "Sair do nível? O progresso nele será perdido."}},
    {text::firstLevelName,
     {"Ashen Road", "La Route de cendre", "Aschenstraße", "Strada di cenere", "Camino de ceniza",
      "Estrada de cinza"}},
    {text::firstLevelName + 1,
     {"Lantern Docks", "Les Quais aux lanternes", "Laternenkai", "Moli delle lanterne", "Muelles de faroles",
      "Cais das lanternas"}},
    {text::firstLevelName + 2,
     {"Salt Marsh", "Le Marais salant", "Salzmarsch", "Palude salata", "Marisma salada", "Pântano salgado"}},
    {text::firstLevelName + 3,
     {"Bell Tower", "Le Clocher", "Glockenturm", "Torre campanaria", "Campanario", "Torre do sino"}},
    {text::firstLevelName + 4,
     {"Sunken Archive", "Les Archives englouties", "Versunkenes Archiv", "Archivio sommerso",
      "Archivo hundido", "Arquivo submerso"}},
    {text::firstLevelName + 5,
     {"Glass Orchard", "Le Verger de verre", "Gläserner Obstgarten", "Frutteto di vetro", "Huerto de cristal",
      "Pomar de vidro"}},
    {text::firstLevelName + 6,
     {"Iron Causeway", "La Chaussée de fer", "Eiserner Damm", "Argine di ferro", "Calzada de hierro",
      "Calçada de ferro"}},
    {text::firstLevelName + 7,
     {"Storm Terrace", "La Terrasse des orages", "Sturmterrasse", "Terrazza della tempesta",
      "Terraza de tormentas", "Terraço da tempestade"}},
    {text::firstLevelName + 8,
     {"Hollow Crown", "La Couronne creuse", "Hohle Krone", "Corona cava", "Corona hueca", "Coroa oca"}},
    {text::firstLevelName + 9,
     {"The Last Gate", "La Dernière Porte", "Das letzte Tor", "L'ultima porta", "La última puerta",
      "A última porta"}},
    {text::firstLevelName + format::level::arena, {"Arena", "Arène", "Arena", "Arena", "Arena", "Arena"}},
    {text::quitGame,
     {"Quit the game?", "Quitter le jeu ?", "Spiel beenden?", "Uscire dal gioco?", "¿Salir del juego?",
      "Sair do jogo?"}},
    {text::help,
     {"Move with left and right (or 4 and 6). Jump with up (or 2); press it again in the air to jump twice. "
      "Attack "
      "with fire (or 5) and keep pressing to chain your blows. Hold down (or 8) to block.\nDefeated foes "
      "leave "
      "sparks of energy behind. Gather them to fill the Veyralust meter, then press the left soft key to "
      "unleash "
      "its power.\nWhen a weakened foe shows a sign above its head, stand beside it facing it, press down "
      "(or 8) and follow the arrows quickly to finish it.",
      "Déplace-toi avec gauche et droite (ou 4 et 6). Saute avec haut (ou 2) ; appuie encore en l'air pour "
      "un "
      "double saut. Attaque avec feu (ou 5) et enchaîne les coups. Maintiens bas (ou 8) pour parer.\nLes "
      "ennemis "
      "vaincus laissent des étincelles d'énergie. Ramasse-les pour remplir la jauge Veyralust, puis appuie "
      "sur la "
      "touche gauche pour libérer sa puissance.\nQuand un ennemi affaibli montre un signe au-dessus de sa "
      "tête, "
      "place-toi à côté, face à lui, appuie sur bas (ou 8) et suis vite les flèches pour l'achever.",
      "Bewege dich mit links und rechts (oder 4 und 6). Springe mit oben (oder 2); drücke in der Luft erneut "
      "für "
      "einen Doppelsprung. Greife mit Feuer (oder 5) an und verkette deine Schläge. Halte unten (oder 8) zum "
      "Blocken.\nBesiegte Gegner hinterlassen Energiefunken. Sammle sie, um die Veyralust-Leiste zu füllen, "
      "und "
      "drücke dann die linke Softtaste, um ihre Kraft zu entfesseln.\nZeigt ein geschwächter Gegner ein "
      "Zeichen "
      "über dem Kopf, stelle dich ihm zugewandt neben ihn, drücke unten (oder 8) und folge schnell den "
      "Pfeilen, um ihn zu "
      "besiegen.",
      "Muoviti con sinistra e destra (o 4 e 6). Salta con su (o 2); premi di nuovo in aria per un doppio "
      "salto. "
      "Attacca con fuoco (o 5) e concatena i colpi. Tieni premuto giù (o 8) per parare.\nI nemici sconfitti "
      "lasciano scintille di energia. Raccoglile per riempire la barra Veyralust, poi premi il tasto "
      "sinistro per "
      "scatenarne il potere.\nQuando un nemico indebolito mostra un segno sopra la testa, mettiti accanto a "
      "lui, rivolto verso di lui, premi giù (o 8) e segui in fretta le frecce per "
      "finirlo.",
      "Muévete con izquierda y derecha (o 4 y 6). Salta con arriba (o 2); pulsa otra vez en el aire para un "
      "doble "
      "salto. Ataca con fuego (o 5) y encadena los golpes. Mantén abajo (o 8) para bloquear.\nLos enemigos "
      "vencidos dejan chispas de energía. Recógelas para llenar la barra Veyralust y pulsa la tecla "
      "izquierda para "
      "desatar su poder.\nCuando un enemigo debilitado muestre una señal sobre la cabeza, ponte a su lado, "
      "de cara a él, pulsa abajo (o 8) y sigue rápido las flechas para acabar con "
      "él.",
      "Move-te com esquerda e direita (ou 4 e 6). Salta com cima (ou 2); carrega de novo no ar para um salto "
      "duplo. Ataca com fogo (ou 5) e encadeia os golpes. Mantém baixo (ou 8) para bloquear.\nOs inimigos "
      "vencidos deixam faíscas de energia. Apanha-as para encher a barra Veyralust e carrega na tecla "
      "esquerda "
      "para libertar o seu poder.\nQuando um inimigo enfraquecido mostrar um sinal sobre a cabeça, põe-te ao "
      "seu lado, de frente para ele, carrega em baixo (ou 8) e segue depressa as setas para o "
      "derrotar."}},
    {text::saveFailed,
     {"Your progress could not be saved.", "Ta progression n'a pas pu être enregistrée.",
      "Dein Fortschritt konnte nicht gespeichert werden.", "Impossibile salvare i progressi.",
      "No se pudo guardar tu progreso.", "Não foi possível guardar o progresso."}},
    {text::hits, {" HITS", " COUPS", " TREFFER", " COLPI", " GOLPES", " GOLPES"}},
    {text::tryAgain,
     {"You have fallen. Try again?", "Tu es tombé. Réessayer ?", "Du bist gefallen. Noch einmal?",
      "Sei caduto. Riprovare?", "Has caído. ¿Reintentar?", "Caíste. Tentar de novo?"}},
    {text::next, {"Next", "Suivant", "Weiter", "Avanti", "Siguiente", "Seguinte"}},
    {text::resetProgress,
     {"Reset all progress? Unlocked levels and the best score will be lost.",
      "Effacer toute la progression ? Les niveaux débloqués et le record seront perdus.",
      "Gesamten Fortschritt löschen? Freigeschaltete Level und der Rekord gehen verloren.",
      "Azzerare tutti i progressi? Livelli sbloccati e record andranno persi.",
      "¿Borrar todo el progreso? Se perderán los niveles desbloqueados y el récord.",
      "Apagar todo o progresso? Os níveis desbloqueados e o recorde serão perdidos."}},
    {60, {"Resume", "Reprendre", "Fortsetzen", "Riprendi", "Reanudar", "Retomar"}},
    {61, {"Change", "Modifier", "Ändern", "Cambia", "Cambiar", "Mudar"}},
    {text::score, {"SCORE ", "SCORE ", "PUNKTE ", "PUNTI ", "PUNTOS ", "PONTOS "}},
    {text::newBest,
     {"New best score!", "Nouveau record !", "Neuer Rekord!", "Nuovo record!", "¡Nuevo récord!",
      "Novo recorde!"}},
    {text::on, {": on", " : activé", ": an", ": sì", ": sí", ": ligado"}},
    {text::off, {": off", " : désactivé", ": aus", ": no", ": no", ": desligado"}},
    // The intro's right soft key, named with the desktop key that presses it.
    {text::skip,
     {"Skip (Esc)", "Passer (Échap)", "Überspringen (Esc)", "Salta (Esc)", "Saltar (Esc)", "Saltar (Esc)"}},
    // The about screen puts the version in place of every "%"; the text loader drops the "%D"
    // markers around a span.
    {text::about,
     {"Veyra+\nVersion %\n\nThis demo data set was made for the desktop edition. Every picture, text and "
      "tune in it "
      "is original%D and generated by its data kit%D.\n\nPlace your own copy of the phone game next to the "
      "program "
      "to play the full game.",
      "Veyra+\nVersion %\n\nCes données de démonstration ont été créées pour l'édition de bureau. Chaque "
      "image, "
      "texte et mélodie est original%D et généré par son kit de données%D.\n\nPlace ta propre copie du jeu "
      "pour "
      "téléphone à côté du programme pour jouer au jeu complet.",
      "Veyra+\nVersion %\n\nDiese Demodaten wurden für die Desktop-Ausgabe erstellt. Jedes Bild, jeder Text "
      "und "
      "jede Melodie ist eigen%D und von ihrem Datenbaukasten erzeugt%D.\n\nLege deine eigene Kopie des "
      "Handyspiels neben das Programm, um das ganze Spiel zu spielen.",
      "Veyra+\nVersione %\n\nQuesti dati dimostrativi sono stati creati per l'edizione desktop. Ogni "
      "immagine, "
      "testo e melodia è originale%D e generato dal suo kit di dati%D.\n\nMetti la tua copia del gioco per "
      "telefono accanto al programma per giocare al gioco completo.",
      "Veyra+\nVersión %\n\nEstos datos de demostración se crearon para la edición de escritorio. Cada "
      "imagen, "
      "texto y melodía es original%D y generado por su kit de datos%D.\n\nColoca tu propia copia del juego "
      "para "
      "móvil junto al programa para jugar al juego completo.",
      "Veyra+\nVersão %\n\nEstes dados de demonstração foram criados para a edição de computador. Cada "
      "imagem, "
      "texto e melodia é original%D e gerado pelo seu kit de dados%D.\n\nColoca a tua cópia do jogo para "
      "telemóvel junto ao programa para jogar o jogo completo."}},
    {text::best, {"BEST ", "RECORD ", "REKORD ", "RECORD ", "RÉCORD ", "RECORDE "}},
    {text::upgrade,
     {"Your strength grows! Attacks in a chain:", "Ta force grandit ! Attaques enchaînées :",
      "Deine Kraft wächst! Angriffe in Folge:", "La tua forza cresce! Attacchi in catena:",
      "¡Tu fuerza crece! Ataques en cadena:", "A tua força cresce! Ataques em cadeia:"}},
    // The level intro texts.
    {text::storyOf(0),
     {"The ash still falls on the old road. Beyond the ridge, the bells of the city have gone silent. Follow "
      "the "
      "road and find out why.",
      "La cendre tombe encore sur la vieille route. Au-delà de la crête, les cloches de la ville se sont "
      "tues. "
      "Suis la route et découvre pourquoi.",
      "Noch immer fällt Asche auf die alte Straße. Hinter dem Kamm sind die Glocken der Stadt verstummt. "
      "Folge "
      "der Straße und finde heraus, warum.",
      "La cenere cade ancora sulla vecchia strada. Oltre la cresta, le campane della città tacciono. Segui "
      "la "
      "strada e scopri perché.",
      "La ceniza sigue cayendo sobre el viejo camino. Tras la cresta, las campanas de la ciudad han callado. "
      "Sigue el camino y descubre por qué.",
      "A cinza ainda cai sobre a velha estrada. Para lá da crista, os sinos da cidade calaram-se. Segue a "
      "estrada e descobre porquê."}},
    {text::storyOf(1),
     {"Lanterns sway over the docks, but no ship has come in for days. Shadows move between the crates.",
      "Les lanternes se balancent sur les quais, mais aucun navire n'est arrivé depuis des jours. Des ombres "
      "bougent entre les caisses.",
      "Laternen schaukeln über dem Kai, doch seit Tagen ist kein Schiff eingelaufen. Zwischen den Kisten "
      "bewegen sich Schatten.",
      "Le lanterne oscillano sui moli, ma da giorni non arriva nessuna nave. Tra le casse si muovono ombre.",
      "Los faroles se mecen sobre los muelles, pero hace días que no llega ningún barco. Hay sombras entre "
      "las "
      "cajas.",
      "As lanternas balançam sobre o cais, mas há dias que nenhum navio chega. Há sombras entre as caixas."}},
    {text::storyOf(3),
     {"The bell tower rises above the roofs. Whoever silenced the bells is waiting at the top.",
      "Le clocher domine les toits. Celui qui a fait taire les cloches attend au sommet.",
      "Der Glockenturm ragt über die Dächer. Wer die Glocken zum Schweigen brachte, wartet oben.",
      "La torre campanaria svetta sui tetti. Chi ha fatto tacere le campane aspetta in cima.",
      "El campanario se alza sobre los tejados. Quien silenció las campanas espera en lo alto.",
      "A torre do sino ergue-se sobre os telhados. Quem calou os sinos espera lá no alto."}},
    {text::storyOf(4),
     {"Below the city lies an archive the sea took long ago. Its halls are dark, but not empty.",
      "Sous la ville repose une archive que la mer a prise il y a longtemps. Ses salles sont sombres, mais "
      "pas "
      "vides.",
      "Unter der Stadt liegt ein Archiv, das das Meer vor langer Zeit nahm. Seine Hallen sind dunkel, aber "
      "nicht "
      "leer.",
      "Sotto la città giace un archivio che il mare ha preso tanto tempo fa. Le sue sale sono buie, ma non "
      "vuote.",
      "Bajo la ciudad yace un archivo que el mar se llevó hace mucho. Sus salas están oscuras, pero no "
      "vacías.",
      "Sob a cidade jaz um arquivo que o mar levou há muito. As suas salas estão escuras, mas não vazias."}},
    {text::storyOf(5),
     {"Trees of glass ring softly in the wind. Their fruit is sharp, and so are their keepers.",
      "Des arbres de verre tintent doucement dans le vent. Leurs fruits sont tranchants, leurs gardiens "
      "aussi.",
      "Bäume aus Glas klingen leise im Wind. Ihre Früchte sind scharf, und ihre Wächter auch.",
      "Alberi di vetro tintinnano nel vento. I loro frutti sono taglienti, e così i loro guardiani.",
      "Árboles de cristal suenan suaves con el viento. Sus frutos son afilados, y sus guardianes también.",
      "Árvores de vidro tilintam ao vento. Os seus frutos são afiados, e os seus guardiões também."}},
    {text::storyOf(6),
     {"An iron causeway crosses the bay. Halfway across, the gates have shut behind you.",
      "Une chaussée de fer traverse la baie. À mi-chemin, les portes se sont refermées derrière toi.",
      "Ein eiserner Damm führt über die Bucht. Auf halbem Weg haben sich die Tore hinter dir geschlossen.",
      "Un argine di ferro attraversa la baia. A metà strada, le porte si sono chiuse alle tue spalle.",
      "Una calzada de hierro cruza la bahía. A medio camino, las puertas se han cerrado a tu espalda.",
      "Uma calçada de ferro atravessa a baía. A meio caminho, os portões fecharam-se atrás de ti."}},
    {text::storyOf(7),
     {"Storm clouds gather over the terraces. Each flash of lightning shows the way, and the enemy, for a "
      "moment.",
      "L'orage s'amasse sur les terrasses. Chaque éclair montre un instant le chemin, et l'ennemi.",
      "Über den Terrassen ballt sich ein Sturm. Jeder Blitz zeigt für einen Augenblick den Weg und den "
      "Feind.",
      "La tempesta si addensa sulle terrazze. Ogni lampo mostra per un istante la strada e il nemico.",
      "La tormenta se acumula sobre las terrazas. Cada relámpago muestra por un instante el camino y al "
      "enemigo.",
      "A tempestade junta-se sobre os terraços. Cada relâmpago mostra por um instante o caminho e o "
      "inimigo."}},
    {text::storyOf(8),
     {"The hollow crown hangs over an empty throne. Its bearer has sent everything left to stop you.",
      "La couronne creuse domine un trône vide. Son porteur a envoyé tout ce qui lui reste pour t'arrêter.",
      "Die hohle Krone hängt über einem leeren Thron. Ihr Träger hat alles geschickt, was ihm bleibt, um "
      "dich "
      "aufzuhalten.",
      "La corona cava pende su un trono vuoto. Chi la porta ha mandato tutto ciò che gli resta per fermarti.",
      "La corona hueca pende sobre un trono vacío. Su portador ha enviado todo lo que le queda para "
      "detenerte.",
      "A coroa oca paira sobre um trono vazio. O seu portador enviou tudo o que lhe resta para te deter."}},
    {text::storyOf(9),
     {"One gate remains. Beyond it, the bells can ring again.",
      "Il reste une porte. Au-delà, les cloches pourront sonner de nouveau.",
      "Ein Tor bleibt noch. Dahinter können die Glocken wieder läuten.",
      "Resta una porta. Oltre, le campane potranno suonare di nuovo.",
      "Queda una puerta. Tras ella, las campanas podrán volver a sonar.",
      "Resta um portão. Para lá dele, os sinos poderão tocar de novo."}},
    // Dialog of the level scripts (100..129).
    {100,
     // The first words of the campaign also say how dialog goes on.
     {"The road is ash from here to the tower. Whoever still walks it wants a blade in your back.\n"
      "(Space or down: go on)",
      "La route n'est que cendre d'ici à la tour. Ceux qui la parcourent encore veulent ta peau.\n"
      "(Espace ou bas : continuer)",
      "Von hier bis zum Turm ist die Straße nur Asche. Wer sie noch geht, will dir ans Leder.\n"
      "(Leertaste oder unten: weiter)",
      "Da qui alla torre la strada è solo cenere. Chi la percorre ancora ti vuole morto.\n"
      "(Spazio o giù: avanti)",
      "El camino es ceniza de aquí a la torre. Quien aún lo recorre quiere clavarte un cuchillo.\n"
      "(Espacio o abajo: seguir)",
      "A estrada é cinza daqui até à torre. Quem ainda a percorre quer-te ver morto.\n"
      "(Espaço ou baixo: continuar)"}},
    {101,
     {"Then they will have to catch me first.", "Alors il faudra d'abord qu'ils m'attrapent.",
      "Dann müssen sie mich erst einmal kriegen.", "Allora dovranno prima prendermi.",
      "Entonces primero tendrán que alcanzarme.", "Então primeiro terão de me apanhar."}},
    {102,
     {"Two figures rise from the ash and bar the way.",
      "Deux silhouettes surgissent de la cendre et barrent le passage.",
      "Zwei Gestalten erheben sich aus der Asche und versperren den Weg.",
      "Due figure si alzano dalla cenere e sbarrano la strada.",
      "Dos figuras surgen de la ceniza y cierran el paso.",
      "Duas figuras erguem-se da cinza e barram o caminho."}},
    {103,
     {"You made it through. The docks lie beyond the ridge; go before the lanterns burn out.",
      "Tu as passé la route. Les quais sont derrière la crête ; va avant que les lanternes s'éteignent.",
      "Du hast es geschafft. Hinter dem Kamm liegt der Kai; geh, bevor die Laternen erlöschen.",
      "Ce l'hai fatta. I moli sono oltre il crinale; vai prima che le lanterne si spengano.",
      "Lo lograste. Los muelles están tras la loma; ve antes de que se apaguen los faroles.",
      "Conseguiste. O cais fica para lá da encosta; vai antes que as lanternas se apaguem."}},
    {104,
     {"No boat crosses tonight. Hop the piers if you must, but mind the black water.",
      "Aucun bateau ne traverse ce soir. Saute de ponton en ponton s'il le faut, mais gare à l'eau noire.",
      "Heute Nacht fährt kein Boot. Spring über die Stege, wenn du musst, aber hüte dich vor dem schwarzen "
      "Wasser.",
      "Stanotte non parte nessuna barca. Salta tra i pontili se devi, ma attento all'acqua nera.",
      "Esta noche no cruza ningún bote. Salta por los embarcaderos si hace falta, pero ojo con el agua "
      "negra.",
      "Nenhum barco atravessa esta noite. Salta pelos pontões se for preciso, mas cuidado com a água "
      "negra."}},
    {105,
     {"I have crossed worse.", "J'ai traversé bien pire.", "Ich bin schon über Schlimmeres gekommen.",
      "Ho attraversato di peggio.", "He cruzado cosas peores.", "Já atravessei pior."}},
    {106,
     {"The marsh path starts where the last lantern hangs. Good luck, stranger.",
      "Le chemin du marais commence sous la dernière lanterne. Bonne chance, étranger.",
      "Der Pfad in die Marsch beginnt unter der letzten Laterne. Viel Glück, Fremder.",
      "Il sentiero della palude parte sotto l'ultima lanterna. Buona fortuna, straniero.",
      "El sendero de la marisma empieza bajo el último farol. Suerte, forastero.",
      "O trilho do pântano começa sob a última lanterna. Boa sorte, forasteiro."}},
    {107,
     {"Hush. The marsh listens. Every step you take, something in the reeds counts it.",
      "Chut. Le marais écoute. Chacun de tes pas, quelque chose dans les roseaux le compte.",
      "Still. Die Marsch hört zu. Jeden deiner Schritte zählt etwas im Schilf.",
      "Zitto. La palude ascolta. Ogni tuo passo, qualcosa tra le canne lo conta.",
      "Silencio. La marisma escucha. Cada paso que das, algo entre los juncos lo cuenta.",
      "Silêncio. O pântano escuta. Cada passo que dás, algo entre os juncos conta-o."}},
    {108,
     {"Let it count. I will not stay long.", "Qu'il compte. Je ne resterai pas longtemps.",
      "Soll es zählen. Ich bleibe nicht lange.", "Che conti pure. Non resterò a lungo.",
      "Que cuente. No me quedaré mucho.", "Que conte. Não vou ficar muito tempo."}},
    {109,
     {"The frogs fall silent all at once.", "Les grenouilles se taisent d'un coup.",
      "Mit einem Schlag verstummen die Frösche.", "Le rane tacciono tutte insieme.",
      "Las ranas callan de golpe.", "As rãs calam-se de repente."}},
    {110,
     {"The gate below is barred. Find the lever on the first floor.",
      "La grille d'en bas est fermée. Trouve le levier du premier étage.",
      "Das Tor unten ist verriegelt. Such den Hebel im ersten Stock.",
      "Il cancello di sotto è sbarrato. Trova la leva al primo piano.",
      "La reja de abajo está cerrada. Busca la palanca del primer piso.",
      "O portão lá em baixo está trancado. Procura a alavanca no primeiro andar."}},
    {111,
     {"One guard fewer on the bells.", "Un gardien de moins pour les cloches.",
      "Ein Wächter weniger bei den Glocken.", "Una guardia in meno alle campane.",
      "Un guardia menos en las campanas.", "Menos um guarda nos sinos."}},
    {112,
     {"The bells are free. Rest a moment; your arm has grown stronger.",
      "Les cloches sont libres. Repose-toi un instant ; ton bras s'est endurci.",
      "Die Glocken sind frei. Ruh dich kurz aus; dein Arm ist stärker geworden.",
      "Le campane sono libere. Riposa un momento; il tuo braccio si è fatto più forte.",
      "Las campanas son libres. Descansa un momento; tu brazo se ha hecho más fuerte.",
      "Os sinos estão livres. Descansa um pouco; o teu braço ficou mais forte."}},
    {113,
     {"Careful! These shelves hold the only maps of the old roads.",
      "Attention ! Ces étagères gardent les seules cartes des anciennes routes.",
      "Vorsicht! In diesen Regalen liegen die einzigen Karten der alten Straßen.",
      "Attento! Questi scaffali custodiscono le uniche mappe delle vecchie strade.",
      "¡Cuidado! En estos estantes están los únicos mapas de los viejos caminos.",
      "Cuidado! Estas prateleiras guardam os únicos mapas das velhas estradas."}},
    {114,
     {"The shaft ahead is open. Wait, I will close the hatch for you.",
      "Le puits devant est ouvert. Attends, je vais fermer la trappe.",
      "Der Schacht vor dir ist offen. Warte, ich schließe die Luke für dich.",
      "Il pozzo qui avanti è aperto. Aspetta, chiudo io la botola.",
      "El pozo de delante está abierto. Espera, te cierro la trampilla.",
      "O poço à frente está aberto. Espera, eu fecho o alçapão."}},
    {115,
     {"Thank you. Keep the lamps lit.", "Merci. Garde les lampes allumées.",
      "Danke. Lass die Lampen brennen.", "Grazie. Tieni accese le lampade.",
      "Gracias. Mantén las lámparas encendidas.", "Obrigado. Mantém as lamparinas acesas."}},
    {116,
     {"Something has been breaking my glass trees. Two of them, hiding by the wall.",
      "Quelque chose brise mes arbres de verre. Ils sont deux, cachés près du mur.",
      "Etwas zerbricht meine Glasbäume. Zwei davon, sie verstecken sich an der Mauer.",
      "Qualcosa rompe i miei alberi di vetro. Sono in due, nascosti vicino al muro.",
      "Algo rompe mis árboles de cristal. Son dos y se esconden junto al muro.",
      "Algo anda a partir as minhas árvores de vidro. São dois, escondidos junto ao muro."}},
    {117,
     {"The intruders crumble like dry leaves.", "Les intrus s'effritent comme des feuilles mortes.",
      "Die Eindringlinge zerfallen wie trockenes Laub.", "Gli intrusi si sbriciolano come foglie secche.",
      "Los intrusos se deshacen como hojas secas.", "Os intrusos desfazem-se como folhas secas."}},
    {118,
     {"My trees thank you. The causeway lies open to the east.",
      "Mes arbres te remercient. La chaussée est ouverte vers l'est.",
      "Meine Bäume danken dir. Der Damm im Osten ist frei.",
      "I miei alberi ti ringraziano. La strada rialzata a est è libera.",
      "Mis árboles te lo agradecen. La calzada del este está libre.",
      "As minhas árvores agradecem-te. A calçada a leste está livre."}},
    {119,
     {"The causeway rusts a little more every storm. Do not stop on the middle spans.",
      "La chaussée rouille un peu plus à chaque orage. Ne t'arrête pas sur les travées du milieu.",
      "Der Damm rostet mit jedem Sturm ein wenig mehr. Bleib nicht auf den mittleren Bögen stehen.",
      "La strada arrugginisce a ogni tempesta. Non fermarti sulle campate centrali.",
      "La calzada se oxida con cada tormenta. No te pares en los tramos del medio.",
      "A calçada enferruja mais a cada tempestade. Não pares nos vãos do meio."}},
    {120,
     {"Thunder rolls over the terrace. The banners tear in the wind.",
      "Le tonnerre gronde sur la terrasse. Les bannières se déchirent au vent.",
      "Donner rollt über die Terrasse. Die Banner zerreißen im Wind.",
      "Il tuono rotola sulla terrazza. Gli stendardi si strappano al vento.",
      "El trueno retumba sobre la terraza. Los estandartes se rasgan al viento.",
      "O trovão rola sobre o terraço. Os estandartes rasgam-se ao vento."}},
    {121,
     {"The crown lies below us, in the hollow. Its guards are waiting.",
      "La couronne est en contrebas, dans le creux. Ses gardes t'attendent.",
      "Die Krone liegt unter uns, in der Senke. Ihre Wachen warten.",
      "La corona è sotto di noi, nella conca. Le sue guardie aspettano.",
      "La corona está debajo, en la hondonada. Sus guardias esperan.",
      "A coroa está lá em baixo, na cova. Os guardas esperam-te."}},
    {122,
     {"You will not reach the last gate. My guards will see to that.",
      "Tu n'atteindras pas la dernière porte. Mes gardes y veilleront.",
      "Das letzte Tor erreichst du nie. Dafür sorgen meine Wachen.",
      "Non raggiungerai l'ultimo cancello. Ci penseranno le mie guardie.",
      "No llegarás a la última puerta. Mis guardias se encargarán.",
      "Não chegarás ao último portão. Os meus guardas tratarão disso."}},
    {123, {"Hold your ground!", "Tiens bon !", "Halte stand!", "Tieni duro!", "¡Aguanta!", "Aguenta firme!"}},
    {124,
     {"Your guards are gone. Open the way.", "Tes gardes ne sont plus. Ouvre le passage.",
      "Deine Wachen sind fort. Gib den Weg frei.", "Le tue guardie non ci sono più. Apri la strada.",
      "Tus guardias ya no están. Abre el paso.", "Os teus guardas já não estão. Abre o caminho."}},
    {125,
     {"So you came after all. The gate opens for no one.",
      "Tu es donc venu. La porte ne s'ouvre pour personne.",
      "Du bist also doch gekommen. Das Tor öffnet sich für niemanden.",
      "Alla fine sei venuto. Il cancello non si apre per nessuno.",
      "Así que has venido. La puerta no se abre para nadie.",
      "Afinal vieste. O portão não se abre para ninguém."}},
    {126,
     {"It opens for me.", "Pour moi, si.", "Für mich schon.", "Per me sì.", "Para mí, sí.",
      "Para mim, abre."}},
    {127,
     {"The old gate groans open, and far away the bells of the tower answer.",
      "La vieille porte s'ouvre en grinçant, et au loin les cloches de la tour répondent.",
      "Ächzend öffnet sich das alte Tor, und fern antworten die Glocken des Turms.",
      "Il vecchio cancello si apre cigolando, e lontano rispondono le campane della torre.",
      "La vieja puerta se abre con un gemido y, a lo lejos, responden las campanas de la torre.",
      "O velho portão abre-se a gemer e, ao longe, respondem os sinos da torre."}},
    {128,
     {"It is over. The road is yours again.", "C'est fini. La route est de nouveau à toi.",
      "Es ist vorbei. Die Straße gehört wieder dir.", "È finita. La strada è di nuovo tua.",
      "Se acabó. El camino vuelve a ser tuyo.", "Acabou. A estrada volta a ser tua."}},
    {129,
     {"Fight until the bell tolls. Every foe that falls counts.",
      "Bats-toi jusqu'à ce que la cloche sonne. Chaque ennemi abattu compte.",
      "Kämpfe, bis die Glocke schlägt. Jeder Gegner, der fällt, zählt.",
      "Combatti finché non suona la campana. Ogni nemico abbattuto conta.",
      "Lucha hasta que suene la campana. Cada enemigo que cae cuenta.",
      "Luta até o sino tocar. Cada inimigo que cai conta."}},
    {text::storyOf(2),
     {"The salt marsh swallows every sound. Keep to the planks and trust nothing that waits in the reeds.",
      "Le marais salant avale chaque bruit. Reste sur les planches et ne te fie à rien de ce qui attend dans "
      "les "
      "roseaux.",
      "Die Salzmarsch verschluckt jedes Geräusch. Bleib auf den Planken und traue nichts, was im Schilf "
      "wartet.",
      "La palude salata inghiotte ogni suono. Resta sulle assi e non fidarti di ciò che aspetta tra le "
      "canne.",
      "La marisma se traga cada sonido. No te salgas de las tablas y no te fíes de lo que espera entre los "
      "juncos.",
      "O pântano salgado engole todos os sons. Fica nas tábuas e não confies em nada do que espera entre os "
      "juncos."}},
};

} // namespace

// Builds the bank of one language by picking the same column from every row and placing it at the
// row's id. The caller must pass a language in 0..languageCount - 1, as the number indexes the
// array directly and no error is reported. For language 3, row 60 puts "Riprendi" in slot 60 and
// row 61 puts "Cambia" in slot 61. The table is only read, so calls don't affect each other and
// the banks can be built in any order.
std::vector<std::string> textBank(int language) {
    // Ids count from 0, so the highest id needs one slot more than its own value: row 129 alone
    // calls for at least 130 strings. All slots start as empty strings, and an id without a row
    // stays that way. These gaps must not be squeezed out, because a text is found by its position
    // and removing one empty slot would shift every later text to a wrong id.
    std::vector<std::string> bank(highestTextId + 1);
    // The order of the rows doesn't matter to the result as long as the ids differ, since each row
    // names its own slot. New texts can therefore be added beside related ones instead of in
    // numeric order.
    for (const Text& text : texts) {
        // The assignment copies the characters up to the terminating zero, so the bank owns its
        // strings and can be changed without touching the table. Nothing is interpreted on the
        // way: line breaks, the "%" that stands for the version and the "%D" markers in the about
        // text reach the bank as written, and so do the leading or trailing blanks in texts such
        // as " HITS" and "SCORE ". With language 2, the row with id 123 stores "Halte stand!" in
        // bank[123].
        bank[text.id] = text.versions[language];
    }
    // The length and the set of filled slots come from the table and highestTextId, not from the
    // language. Banks of different languages therefore line up slot by slot, and an id that works
    // in one works in the others.
    return bank;
}

// Lists the ids that have a row, so a caller can tell real texts from the empty filler slots of a
// bank without inspecting the strings. No language is needed, because a row carries its text in
// all languages under one id. The ids come in table order, which isn't ascending: the first is 0,
// and the last is storyOf(2), which comes after 129. A caller that needs them sorted, or wants to
// search them by bisection, has to sort them first.
std::vector<int> usedTextIds() {
    // Starts empty and grows by one per row, unlike the bank in textBank, which is sized up front
    // from highestTextId. The length of this list is thus the number of rows and says nothing
    // about how long a bank is.
    std::vector<int> ids;
    // Walks the same table as textBank, which keeps the two in step: a row added or removed there
    // changes both the banks and this list, with no second list of ids to maintain.
    for (const Text& text : texts) {
        // The id goes in as a plain number, whether the row spelled it as a literal such as 14 or
        // as a sum such as firstLevelName + 9, so it can be used directly as an index into any
        // bank from textBank. Repeated ids are not filtered out here.
        ids.push_back(text.id);
    }
    // The caller gets its own vector and may sort or trim it freely; the table keeps its order,
    // and the next call returns the same list again.
    return ids;
}

} // namespace datakit::demo
