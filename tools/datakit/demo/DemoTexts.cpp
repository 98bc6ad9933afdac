/*
 * Holds the demo's texts as one constant table, a row per text with its wording in six languages,
 * and serves it in two shapes. One function turns a language number into a bank, a vector of
 * strings indexed by text id; the other lists the ids the table defines. Both walk the same table
 * and keep no state between calls, so they can be called in either order and agree on which ids
 * exist. Ids have gaps, so a bank has empty places, and the id list is what tells a gap from a
 * text.
 */
#include "tools/datakit/demo/DemoTexts.h"

#include <array>

namespace datakit::demo {
namespace {

// One text in every language, in bank order.
struct Text {
    // The number a text is looked up by, stored in the row because it is not the row's position.
    // Rows 0 to 23 happen to match their ids, but the next rows hold 25, 27 and 30, so row 25
    // carries id 27. Rows can therefore be added or moved without renumbering the others. An id
    // has to lie between 0 and highestTextId and appear in one row, since textBank() uses it
    // unchecked as an index.
    int id;
    // The position in this array is the language number: English 0, French 1, German 2, Italian 3,
    // Spanish 4, Portuguese 5. A row with too many entries does not compile, but one with too few
    // does, and its last pointers are null, which must not reach a std::string. Neighbouring
    // literals without a comma between them join into one string. That is how the long texts are
    // split over lines, and it also means a forgotten comma merges two languages, moves the later
    // ones down a place and leaves the last one null.
    std::array<const char*, languageCount> versions;
};

// The language names are the same in every bank: each language in its own words.
const Text texts[] = {
    {0, {"Select", "Choisir", "Wählen", "Scegli", "Elegir", "Escolher"}},
    {1, {"Exit", "Quitter", "Beenden", "Esci", "Salir", "Sair"}},
    {2, {"Back", "Retour", "Zurück", "Indietro", "Atrás", "Voltar"}},
    {3, {"Play", "Jouer", "Spielen", "Gioca", "Jugar", "Jogar"}},
    {4, {"Options", "Options", "Optionen", "Opzioni", "Opciones", "Opções"}},
    {5, {"Language", "Langue", "Sprache", "Lingua", "Idioma", "Idioma"}},
    {6, {"Arena", "Arène", "Arena", "Arena", "Arena", "Arena"}},
    {7, {"About", "À propos", "Über", "Info", "Acerca de", "Sobre"}},
    {8, {"English", "English", "English", "English", "English", "English"}},
    {9, {"Français", "Français", "Français", "Français", "Français", "Français"}},
    {10, {"Deutsch", "Deutsch", "Deutsch", "Deutsch", "Deutsch", "Deutsch"}},
    {11, {"Italiano", "Italiano", "Italiano", "Italiano", "Italiano", "Italiano"}},
    {12, {"Español", "Español", "Español", "Español", "Español", "Español"}},
    {13, {"Português", "Português", "Português", "Português", "Português", "Português"}},
    {14, {"OK", "OK", "OK", "OK", "OK", "OK"}},
    {15, {"Yes", "Oui", "Ja", "Sì", "Sí", "Sim"}},
    {16, {"No", "Non", "Nein", "No", "No", "Não"}},
    {17,
     {"Play with sound?", "Jouer avec le son ?", "Mit Ton spielen?", "Giocare con l'audio?",
      "¿Jugar con sonido?", "Jogar com som?"}},
    {18, {"Help", "Aide", "Hilfe", "Aiuto", "Ayuda", "Ajuda"}},
    {19, {"Loading...", "Chargement...", "Laden...", "Caricamento...", "Cargando...", "A carregar..."}},
    {20, {"Quit", "Quitter", "Beenden", "Esci", "Salir", "Sair"}},
    {21, {"PC options", "Options PC", "PC-Optionen", "Opzioni PC", "Opciones de PC", "Opções do PC"}},
    {22,
     {"Reset progress", "Effacer la progression", "Fortschritt löschen", "Azzera i progressi",
      "Borrar progreso", "Apagar progresso"}},
    {23, {"Main menu", "Menu principal", "Hauptmenü", "Menu principale", "Menú principal", "Menu principal"}},
    {25, {"Continue", "Continuer", "Weiter", "Continua", "Continuar", "Continuar"}},
    {27, {"Sound", "Son", "Ton", "Audio", "Sonido", "Som"}},
    {30,
     {"Leave this level? Your progress in it will be lost.",
      "Quitter ce niveau ? Ta progression y sera perdue.",
      "Level verlassen? Dein Fortschritt darin geht verloren.",
      "Lasciare il livello? I progressi andranno persi.", "¿Salir del nivel? Perderás tu progreso en él.",
      "Sair do nível? O progresso nele será perdido."}},
    {34,
     {"Ashen Road", "La Route de cendre", "Aschenstraße", "Strada di cenere", "Camino de ceniza",
      "Estrada de cinza"}},
    {35,
     {"Lantern Docks", "Les Quais aux lanternes", "Laternenkai", "Moli delle lanterne", "Muelles de faroles",
      "Cais das lanternas"}},
    {36,
     {"Salt Marsh", "Le Marais salant", "Salzmarsch", "Palude salata", "Marisma salada", "Pântano salgado"}},
    {37, {"Bell Tower", "Le Clocher", "Glockenturm", "Torre campanaria", "Campanario", "Torre do sino"}},
    {38,
     {"Sunken Archive", "Les Archives englouties", "Versunkenes Archiv", "Archivio sommerso",
      "Archivo hundido", "Arquivo submerso"}},
    {39,
     {"Glass Orchard", "Le Verger de verre", "Gläserner Obstgarten", "Frutteto di vetro", "Huerto de cristal",
      "Pomar de vidro"}},
    {40,
     {"Iron Causeway", "La Chaussée de fer", "Eiserner Damm", "Argine di ferro", "Calzada de hierro",
      "Calçada de ferro"}},
    {41,
     {"Storm Terrace", "La Terrasse des orages", "Sturmterrasse", "Terrazza della tempesta",
      "Terraza de tormentas", "Terraço da tempestade"}},
    {42, {"Hollow Crown", "La Couronne creuse", "Hohle Krone", "Corona cava", "Corona hueca", "Coroa oca"}},
    {43,
     {"The Last Gate", "La Dernière Porte", "Das letzte Tor", "L'ultima porta", "La última puerta",
      "A última porta"}},
    {44, {"Arena", "Arène", "Arena", "Arena", "Arena", "Arena"}},
    {45,
     {"Quit the game?", "Quitter le jeu ?", "Spiel beenden?", "Uscire dal gioco?", "¿Salir del juego?",
      "Sair do jogo?"}},
    {47,
     {"Move with left and right (or 4 and 6). Jump with up (or 2); press it again in the air to jump twice. "
      "Attack "
      "with fire (or 5) and keep pressing to chain your blows. Hold down (or 8) to block.\nDefeated foes "
      "leave "
      "sparks of energy behind. Gather them to fill the Veyralust meter, then press the left soft key to "
      "unleash "
      "its power.\nWhen a weakened foe shows a sign above its head, strike and follow the arrows quickly to "
      "finish it.",
      "Déplace-toi avec gauche et droite (ou 4 et 6). Saute avec haut (ou 2) ; appuie encore en l'air pour "
      "un "
      "double saut. Attaque avec feu (ou 5) et enchaîne les coups. Maintiens bas (ou 8) pour parer.\nLes "
      "ennemis "
      "vaincus laissent des étincelles d'énergie. Ramasse-les pour remplir la jauge Veyralust, puis appuie "
      "sur la "
      "touche gauche pour libérer sa puissance.\nQuand un ennemi affaibli montre un signe au-dessus de sa "
      "tête, "
      "frappe et suis vite les flèches pour l'achever.",
      "Bewege dich mit links und rechts (oder 4 und 6). Springe mit oben (oder 2); drücke in der Luft erneut "
      "für "
      "einen Doppelsprung. Greife mit Feuer (oder 5) an und verkette deine Schläge. Halte unten (oder 8) zum "
      "Blocken.\nBesiegte Gegner hinterlassen Energiefunken. Sammle sie, um die Veyralust-Leiste zu füllen, "
      "und "
      "drücke dann die linke Softtaste, um ihre Kraft zu entfesseln.\nZeigt ein geschwächter Gegner ein "
      "Zeichen "
      "über dem Kopf, schlage zu und folge schnell den Pfeilen, um ihn zu besiegen.",
      "Muoviti con sinistra e destra (o 4 e 6). Salta con su (o 2); premi di nuovo in aria per un doppio "
      "salto. "
      "Attacca con fuoco (o 5) e concatena i colpi. Tieni premuto giù (o 8) per parare.\nI nemici sconfitti "
      "lasciano scintille di energia. Raccoglile per riempire la barra Veyralust, poi premi il tasto "
      "sinistro per "
      "scatenarne il potere.\nQuando un nemico indebolito mostra un segno sopra la testa, colpisci e segui "
      "in "
      "fretta le frecce per finirlo.",
      "Muévete con izquierda y derecha (o 4 y 6). Salta con arriba (o 2); pulsa otra vez en el aire para un "
      "doble "
      "salto. Ataca con fuego (o 5) y encadena los golpes. Mantén abajo (o 8) para bloquear.\nLos enemigos "
      "vencidos dejan chispas de energía. Recógelas para llenar la barra Veyralust y pulsa la tecla "
      "izquierda para "
      "desatar su poder.\nCuando un enemigo debilitado muestre una señal sobre la cabeza, golpea y sigue "
      "rápido "
      "las flechas para acabar con él.",
      "Move-te com esquerda e direita (ou 4 e 6). Salta com cima (ou 2); carrega de novo no ar para um salto "
      "duplo. Ataca com fogo (ou 5) e encadeia os golpes. Mantém baixo (ou 8) para bloquear.\nOs inimigos "
      "vencidos deixam faíscas de energia. Apanha-as para encher a barra Veyralust e carrega na tecla "
      "esquerda "
      "para libertar o seu poder.\nQuando um inimigo enfraquecido mostrar um sinal sobre a cabeça, ataca e "
      "segue "
      "depressa as setas para o derrotar."}},
    {49,
     {"Your progress could not be saved.", "Ta progression n'a pas pu être enregistrée.",
      "Dein Fortschritt konnte nicht gespeichert werden.", "Impossibile salvare i progressi.",
      "No se pudo guardar tu progreso.", "Não foi possível guardar o progresso."}},
    {50, {" HITS", " COUPS", " TREFFER", " COLPI", " GOLPES", " GOLPES"}},
    {51,
     {"You have fallen. Try again?", "Tu es tombé. Réessayer ?", "Du bist gefallen. Noch einmal?",
      "Sei caduto. Riprovare?", "Has caído. ¿Reintentar?", "Caíste. Tentar de novo?"}},
    {52, {"Next", "Suivant", "Weiter", "Avanti", "Siguiente", "Seguinte"}},
    {56,
     {"Reset all progress? Unlocked levels and the best score will be lost.",
      "Effacer toute la progression ? Les niveaux débloqués et le record seront perdus.",
      "Gesamten Fortschritt löschen? Freigeschaltete Level und der Rekord gehen verloren.",
      "Azzerare tutti i progressi? Livelli sbloccati e record andranno persi.",
      "¿Borrar todo el progreso? Se perderán los niveles desbloqueados y el récord.",
      "Apagar todo o progresso? Os níveis desbloqueados e o recorde serão perdidos."}},
    {60, {"Resume", "Reprendre", "Fortsetzen", "Riprendi", "Reanudar", "Retomar"}},
    {61, {"Change", "Modifier", "Ändern", "Cambia", "Cambiar", "Mudar"}},
    {62, {"SCORE ", "SCORE ", "PUNKTE ", "PUNTI ", "PUNTOS ", "PONTOS "}},
    {63,
     {"New best score!", "Nouveau record !", "Neuer Rekord!", "Nuovo record!", "¡Nuevo récord!",
      "Novo recorde!"}},
    {65, {": on", " : activé", ": an", ": sì", ": sí", ": ligado"}},
    {66, {": off", " : désactivé", ": aus", ": no", ": no", ": desligado"}},
    {67, {"Skip", "Passer", "Überspringen", "Salta", "Saltar", "Saltar"}},
    // The about screen puts the version in place of every "%"; the text loader drops the "%D"
    // markers around a span.
    {69,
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
    {70, {"BEST ", "RECORD ", "REKORD ", "RECORD ", "RÉCORD ", "RECORDE "}},
    {83,
     {"Your strength grows! Attacks in a chain:", "Ta force grandit ! Attaques enchaînées :",
      "Deine Kraft wächst! Angriffe in Folge:", "La tua forza cresce! Attacchi in catena:",
      "¡Tu fuerza crece! Ataques en cadena:", "A tua força cresce! Ataques em cadeia:"}},
    // The level intro texts: level 0 is 91, level 1 92, level 2 200, levels 3 to 9 are 93 to 99.
    {91,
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
    {92,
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
    {93,
     {"The bell tower rises above the roofs. Whoever silenced the bells is waiting at the top.",
      "Le clocher domine les toits. Celui qui a fait taire les cloches attend au sommet.",
      "Der Glockenturm ragt über die Dächer. Wer die Glocken zum Schweigen brachte, wartet oben.",
      "La torre campanaria svetta sui tetti. Chi ha fatto tacere le campane aspetta in cima.",
      "El campanario se alza sobre los tejados. Quien silenció las campanas espera en lo alto.",
      "A torre do sino ergue-se sobre os telhados. Quem calou os sinos espera lá no alto."}},
    {94,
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
    {95,
     {"Trees of glass ring softly in the wind. Their fruit is sharp, and so are their keepers.",
      "Des arbres de verre tintent doucement dans le vent. Leurs fruits sont tranchants, leurs gardiens "
      "aussi.",
      "Bäume aus Glas klingen leise im Wind. Ihre Früchte sind scharf, und ihre Wächter auch.",
      "Alberi di vetro tintinnano nel vento. I loro frutti sono taglienti, e così i loro guardiani.",
      "Árboles de cristal suenan suaves con el viento. Sus frutos son afilados, y sus guardianes también.",
      "Árvores de vidro tilintam ao vento. Os seus frutos são afiados, e os seus guardiões também."}},
    {96,
     {"An iron causeway crosses the bay. Halfway across, the gates have shut behind you.",
      "Une chaussée de fer traverse la baie. À mi-chemin, les portes se sont refermées derrière toi.",
      "Ein eiserner Damm führt über die Bucht. Auf halbem Weg haben sich die Tore hinter dir geschlossen.",
      "Un argine di ferro attraversa la baia. A metà strada, le porte si sono chiuse alle tue spalle.",
      "Una calzada de hierro cruza la bahía. A medio camino, las puertas se han cerrado a tu espalda.",
      "Uma calçada de ferro atravessa a baía. A meio caminho, os portões fecharam-se atrás de ti."}},
    {97,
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
    {98,
     {"The hollow crown hangs over an empty throne. Its bearer has sent everything left to stop you.",
      "La couronne creuse domine un trône vide. Son porteur a envoyé tout ce qui lui reste pour t'arrêter.",
      "Die hohle Krone hängt über einem leeren Thron. Ihr Träger hat alles geschickt, was ihm bleibt, um "
      "dich "
      "aufzuhalten.",
      "La corona cava pende su un trono vuoto. Chi la porta ha mandato tutto ciò che gli resta per fermarti.",
      "La corona hueca pende sobre un trono vacío. Su portador ha enviado todo lo que le queda para "
      "detenerte.",
      "A coroa oca paira sobre um trono vazio. O seu portador enviou tudo o que lhe resta para te deter."}},
    {99,
     {"One gate remains. Beyond it, the bells can ring again.",
      "Il reste une porte. Au-delà, les cloches pourront sonner de nouveau.",
      "Ein Tor bleibt noch. Dahinter können die Glocken wieder läuten.",
      "Resta una porta. Oltre, le campane potranno suonare di nuovo.",
      "Queda una puerta. Tras ella, las campanas podrán volver a sonar.",
      "Resta um portão. Para lá dele, os sinos poderão tocar de novo."}},
    {200,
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

// Builds the complete bank for one language, with the text of id n at place n. For language 2,
// place 1 holds "Beenden" and place 5 holds "Sprache". The language number must be from 0 to
// languageCount - 1; it is not checked here, and a value outside that range would read past the
// row's array. The strings are copies owned by the returned vector, so a caller may change its
// bank without touching the table or a bank built earlier.
std::vector<std::string> textBank(int language) {
    // Ids count from 0, so the bank needs one place more than the highest id: id 200 needs 201
    // places. Giving the vector its full size first lets the loop assign by index in whatever
    // order the rows come. Places that no row fills, such as 24, 26 or 100, keep the empty string
    // they start with. A row with an id above highestTextId would be written beyond the end, so
    // the constant has to grow together with the table.
    std::vector<std::string> bank(highestTextId + 1);
    // The order of the rows has no effect on the bank, because each row writes its own place and
    // reads no other. If two rows shared an id, the later one would silently replace the earlier
    // one's text.
    for (const Text& text : texts) {
        // The text is copied as it stands: line breaks, "%" and "%D" stay in it for whoever shows
        // the text. Spaces at the ends are part of it too. " HITS" begins with one and "SCORE "
        // ends with one, so trimming either would close the gap to whatever is set beside it.
        // Neither index is checked, so the rules for ids and for the language number have to hold
        // before this line runs.
        bank[text.id] = text.versions[language];
    }
    // Banks for different languages have the same length and the same gaps, because neither
    // depends on the language number. An id found in one bank can therefore be used in another. An
    // empty string here means that no row has that id, as the table holds no empty text in any
    // language.
    return bank;
}

// Collects the id of each row, so that a caller can visit the texts without stumbling over the
// gaps in a bank. It takes no language, because a row carries its text in all of them and the ids
// are the same for each. Nothing is sorted here: the result is in table order, which is ascending
// only because the rows are written that way, from 0 up to 99 and then 200.
std::vector<int> usedTextIds() {
    // Unlike the bank, this vector starts empty and grows by one entry per row, so it has no gaps.
    // A position in it is therefore not an id: position 23 holds 23, but position 24 holds 25.
    // With the table as it stands it ends up with 65 entries, while a bank has at least 201
    // places.
    std::vector<int> ids;
    // Reading the ids from the table itself, and not from a second list kept by hand, ties the two
    // functions together: an id is reported exactly when textBank() fills its place. A new row
    // needs no change here.
    for (const Text& text : texts) {
        // There is no test for an id that was already added. Two rows with the same id would put
        // it in the list twice, although the bank has one place for it, so a count of this list
        // equals the number of texts only while the ids are unique.
        ids.push_back(text.id);
    }
    // Each id returned can be used directly as an index into the result of textBank(), whatever
    // the language, as long as the table keeps its ids within highestTextId.
    return ids;
}

} // namespace datakit::demo
