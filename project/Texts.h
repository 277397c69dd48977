// The bilingual text table: every word, heading and message of the
// documents and pages in German and English. Texts are stored as written for
// HTML pages, with character entities ("L&auml;nge"); outputs that are not
// HTML use the decoded copy from LocalPlainText.
//
// Entries are named VoTxt + the English text in CamelCase words (entities
// and punctuation dropped); the comment beside each gives German / English.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

constexpr int VO_TEXT_ENTRY_LEN = 155;

struct VoText {
    char German[VO_TEXT_ENTRY_LEN];
    char English[VO_TEXT_ENTRY_LEN];
    char* PlainGerman;  // decoded copy, made on first use, kept for the process
    char* PlainEnglish;
};

enum VoTextId : int {
    VoTxtRequest,                  // "Anfrage" / "request"
    VoTxtOrder,                    // "Bestellung" / "order   "
    VoTxtThankYou,                 // "Vielen Dank" / "Thank you"
    VoTxtYourSubmittedData,        // "Your submitted data" / "Your submitted data"
    VoTxtWeReplySoon,              // "We will reply as soon as possible." / "We will reply as soon as possible."
    VoTxtInternet,                 // "Internet" / "internet"
    VoTxtMessage,                  // "Nachricht" / "message"
    VoTxtSubject,                  // "Betreff" / "subject"
    VoTxtIAmInterestedIn,          // "I am interested in" / "I am interested in"
    VoTxtSoftwareDevelopment,      // "Softwareentwicklung" / "software development"
    VoTxtForUsingPellom,           // "for using Pellom. The solution is attached." / "for using Pellom. The solution is
                                   // attached."
    VoTxtRequestForm,              // "Allgemeine Anfrage" / "request form"
    VoTxtSubmit,                   // "Absenden" / "submit"
    VoTxtContactForm,              // "Kontaktformular" / "contact form"
    VoTxtTax,                      // "MwSt" / "Tax "
    VoTxtSum,                      // "Summe" / "Sum "
    VoTxtPrice,                    // "Preis" / "Price"
    VoTxtUpdate,                   // "Update" / "update"
    VoTxtGermany,                  // "Deutschland" / "Germany"
    VoTxtCompleteOrderForm,        // "Please complete the whole order form." / "Please complete the whole order form."
    VoTxtLayers,                   // "Lagen" / "Layers"
    VoTxtLength,                   // "L&auml;nge" / "Length"
    VoTxtWidth,                    // "Breite" / "Width"
    VoTxtHeight,                   // "H&ouml;he" / "Height"
    VoTxtMaterial,                 // "Material" / "Material"
    VoTxtPartNo,                   // "TeilNr" / "PartNo"
    VoTxtMaterialNo,               // "MaterialNr" / "MaterialNo"
    VoTxtPart,                     // "Teil" / "Part"
    VoTxtType,                     // "Typ" / "Type"
    VoTxtName,                     // "Name" / "Name"
    VoTxtComment,                  // "Beschreibung" / "Comment"
    VoTxtInformation,              // "Information" / "Information"
    VoTxtTurnable,                 // "Drehung" / "Turnable"
    VoTxtMargX,                    // "RandX" / "Marg.X"
    VoTxtMargY,                    // "RandY" / "Marg.Y"
    VoTxtMargZ,                    // "RandZ" / "Marg.Z"
    VoTxtBarcode,                  // "Barcode" / "Barcode"
    VoTxtCancel,                   // "Abbruch" / "Cancel"
    VoTxtSave,                     // "Speichern" / "Save"
    VoTxtDelete,                   // "L&ouml;schen" / "Delete"
    VoTxtQuantity,                 // "Anzahl" / "Quantity"
    VoTxtNr,                       // "Nr" / "No"
    VoTxtCustomer,                 // "Kunde" / "Customer"
    VoTxtCustomerNo,               // "KundenNr" / "CustomerNo"
    VoTxtPhone,                    // "Telefon" / "phone"
    VoTxtFax,                      // "Fax" / "fax"
    VoTxtStreet,                   // "Stra&szlig;e" / "street"
    VoTxtEmail,                    // "Email" / "Email"
    VoTxtMobilePhone,              // "Mobiltelefon" / "mobile phone"
    VoTxtID,                       // "ID" / "ID"
    VoTxtSawWidth,                 // "S&auml;geblattst&auml;rke" / "Saw width"
    VoTxtTimeLimit,                // "Zeitlimit" / "time limit"
    VoTxtParts,                    // "Teile" / "Parts"
    VoTxtPanels,                   // "Platten" / "Panels"
    VoTxtPallet,                   // "Palette" / "Pallet"
    VoTxtProject,                  // "Projekt" / "Project"
    VoTxtOptimization,             // "Optimierung" / "Optimization"
    VoTxtUtilization,              // "Ausnutzung" / "Utilization"
    VoTxtPage,                     // "Seite" / "Page"
    VoTxtUser,                     // "Benutzer" / "User"
    VoTxtProjectID,                // "ProjektID" / "ProjectID"
    VoTxtPartlength,               // "Teillangen" / "Partlength"
    VoTxtPrint,                    // "Drucken" / "Print"
    VoTxtPreview,                  // "Voransicht" / "Preview"
    VoTxtLoadheight,               // "Stauraumh&ouml;he" / "Loadheight"
    VoTxtExit,                     // "Beenden" / "Exit"
    VoTxtHelp,                     // "Hilfe" / "Help"
    VoTxtEditProject,              // "Projekt bearbeiten" / "Edit project"
    VoTxtLabels,                   // "Etiketten" / "Labels"
    VoTxtPallets,                  // "Paletten" / "Pallets"
    VoTxtRest,                     // "Rest" / "Rest"
    VoTxtOffcut,                   // "Verschnitt" / "Offcut"
    VoTxtEditPanels,               // "Platten bearbeiten" / "Edit panels"
    VoTxtEditParts,                // "Teile bearbeiten" / "Edit parts"
    VoTxtSettings,                 // "Einstellungen" / "Settings"
    VoTxtAbout,                    // "&amp;Uuml;ber" / "About"
    VoTxtCopyProject,              // "Projekt kopieren" / "Copy project"
    VoTxtTurnableLower,            // "drehbar" / "turnable"
    VoTxtDeleteProject,            // "Projekt l&ouml;schen" / "Delete project"
    VoTxtChooseMaterial,           // "Material ausw&auml;hlen" / "choose material"
    VoTxtStock,                    // "Lager" / "Stock"
    VoTxtManual,                   // "Handbuch" / "Manual"
    VoTxtMissingParts,             // "Fehlende Teile" / "Missing parts"
    VoTxtMissingPanelLength,       // "Missing panel length." / "Missing panel length."
    VoTxtMissingPanelWidth,        // "Missing panel width." / "Missing panel width."
    VoTxtMissingPanelHeight,       // "Missing panel height." / "Missing panel height."
    VoTxtError,                    // "Fehler" / "Error"
    VoTxtMissingPartLength,        // "Missing part length." / "Missing part length."
    VoTxtMissingPartWidth,         // "Missing part width." / "Missing part width."
    VoTxtMissingPartHeight,        // "Missing part height." / "Missing part height."
    VoTxtSpecifyPartCount,         // "Please specify a partcount &gt; 0 !" / "Please specify a partcount &gt; 0 !"
    VoTxtSuccess,                  // "Erfolg" / "success"
    VoTxtProjectNo,                // "ProjektNr" / "ProjectNo"
    VoTxtPartinfo,                 // "Teilinfo" / "partinfo"
    VoTxtRotate,                   // "Drehen" / "Rotate"
    VoTxtNewProject,               // "Neues Projekt" / "New project"
    VoTxtCopy,                     // "Kopieren" / "Copy"
    VoTxtCut,                      // "Ausschneiden" / "Cut"
    VoTxtNextStep,                 // "N&auml;chster Schritt" / "Next step"
    VoTxtPreviousStep,             // "Vorheriger Schritt" / "Previous step"
    VoTxtRestMinInX,               // "Rest min. x" / "Rest min in x"
    VoTxtRestMinInY,               // "Rest min. y" / "Rest min in y"
    VoTxtAnyUnits,                 // "Alle Einheiten" / "Any units"
    VoTxtMaxCutWidthInY,           // "Maximale Schnittbreite in y" / "Max cut width in y"
    VoTxtMaxCutLengthInX,          // "Maximale Schnittl&auml;nge in x" / "Max cut length in x"
    VoTxtTimeSec,                  // "Zeit [s]" / "Time [sec]"
    VoTxtPanel,                    // "Platte" / "Panel"
    VoTxtBookRestIntoStock,        // "Reste verbuchen" / "Book rest into stock"
    VoTxtNeededPanels,             // "Verbrauchte Platten" / "Needed panels"
    VoTxtSelectedPartsForBooking,  // "Selected parts for booking" / "Selected parts for booking"
    VoTxtAutoSelectForBooking,     // "Autoauswahl" / "Auto select for booking"
    VoTxtExecuteBooking,           // "Verbuchung" / "Execute booking"
    VoTxtBookOnlySelectedItems,    // "book only selected items" / "book only selected items"
    VoTxtBookAnyItems,             // "alle verbuchen" / "book any items"
    VoTxtSolution,                 // "Ergebnis" / "solution"
    VoTxtInput,                    // "Vorgaben" / "Input"
    VoTxtImport,                   // "Import" / "Import"
    VoTxtCantFindFile,             // "Can't find file: " / "Can't find file: "
    VoTxtWeight,                   // "Gewicht" / "Weight"
    VoTxtNettoWeight,              // "Netto Gewicht" / "Netto weight"
    VoTxtVolume,                   // "Volumen" / "Volume"
    VoTxtKg,                       // "kg" / "kg"
    VoTxtTo,                       // "to" / "to"
    VoTxtM,                        // "m" / "m"
    VoTxtSqm,                      // "qm" / "sqm"
    VoTxtCbm,                      // "cbm" / "cbm"
    VoTxtInch,                     // "inch" / "inch"
    VoTxtLbs,                      // "lbs" / "lbs"
    VoTxtTotal,                    // "Gesamt" / "Total"
    VoTxtArea,                     // "Fl&auml;che" / "Area"
    VoTxtCube,                     // "Volumen" / "Cube"
    VoTxtUtilisation,              // "Ausnutzung" / "utilisation"
    VoTxtExport,                   // "Export" / "Export"
    VoTxtRefresh,                  // "Aktualisieren" / "Refresh"
    VoTxtYourName,                 // "Ihr Name" / "Your Name"
    VoTxtLogin,                    // "Anmeldung" / "Login"
    VoTxtPassword,                 // "Passwort" / "Password"
    VoTxtContinue,                 // "weiter" / "continue"
    VoTxtWrongPassword,            // "Wrong password" / "Wrong password"
    VoTxtUserDoesNotExist,         // "User does not exist" / "User does not exist"
    VoTxtSolutionSentViaEmail,     // "The solution is sent via email to" / "The solution is sent via email to"
    VoTxtUploadTheChosenFile,      // "Upload the chosen file" / "Upload the chosen file"
    VoTxtSummary,                  // "Zusammenfassung" / "Summary"
    VoTxtLoadProjectTemplate,      // "Projektvorlage laden" / "Load project template"
    VoTxtBrowseFile,               // "Datei ausw&auml;hlen" / "Browse file"
    VoTxtTemplates,                // "Vorlagen" / "Templates"
    VoTxtCopies,                   // "Kopien" / "Copies"
    VoTxtImportErrorTooLarge,      // "Import error: file too large" / "Import error: file too large"
    VoTxtImportErrorInvalidFile,   // "Import error: file is not a valid fenmar file" / "Import error: file is not a
                                   // valid fenmar file"
    VoTxtImportInternalError,      // "Importfehler: interner Fehler&lt;br&gt;Fehlercode: VO_UPLOAD_ERR_PARAMETER Import
                                   // error: internal error " / "Importfehler: interner Fehler&lt;br&gt;Fehlercode:
                                   // VO_UPLOAD_ERR_PARAMETER Import error: internal error "
    VoTxtFileImportSuccessful,     // "file %s import succesful." / "file %s import succesful."
    VoTxtPanelAndPartTypesImported,  // "%d panel types and %d part types imported." / "%d panel types and %d part types
                                     // imported."
    VoTxtOptimizationStarted,        // "Optimierung gestartet" / "Optimization started"
    VoTxtProjects,                   // "Projekte" / "Projects"
    VoTxtLoadImportFile,             // "Import Datei einlesen" / "Load import file"
    VoTxtDefaultTemplates,       // "Default templates for Excel/Openoffice" / "Default templates for Excel/Openoffice"
    VoTxtRunOptimization,        // "Optimierung" / "Run optimization"
    VoTxtStart,                  // "Start" / "Start"
    VoTxtCheckInputBeforeStart,  // "Please check your input before starting the optimization." / "Please check your
                                 // input before starting the optimization."
    VoTxtMissingPartsHighlighted,   // "There are missing parts. See highlighted material !" / "There are missing parts.
                                    // See highlighted material !"
    VoTxtMissingPanelsHighlighted,  // "There are missing panels. See highlighted material !" / "There are missing
                                    // panels. See highlighted material !"
    VoTxtMyOwnTemplates,            // "Eigene Vorlagen" / "My own templates"
    VoTxtMySolutions,               // "L&ouml;sungen" / "My solutions"
    VoTxtMyRunningProjects,         // "Laufende Projekte" / "My running projects"
    VoTxtLogout,                    // "Abmelden" / "Logout"
    VoTxtRadius,                    // "Radius" / "radius"
    VoTxtDiameter,                  // "Durchmesser" / "diameter"
    VoTxtSheetHeight,               // "Zwischenlage" / "sheet height"
    VoTxtPalletizing,               // "Palettierung" / "palletizing"
    VoTxtCircles,                   // "Kreise" / "circles"
    VoTxtStripes,                   // "Streifen" / "stripes"
    VoTxtCutting,                   // "Zuschnitt" / "cutting"
    VoTxtEditOptimizationType,      // "edit optimization type" / "edit optimization type"
    VoTxtOptimizationType,          // "Optimierungsart" / "optimization type"
    VoTxtGerman,                    // "Deutsch" / "german"
    VoTxtEnglish,                   // "Englisch" / "English"
    VoTxtSwitchTo,                  // "Sprachumschaltung" / "Switch to"
    VoTxtCookies,                   // "Kekse" / "cookies"
    VoTxtHamburger,                 // "Hamburger" / "hamburger"
    VoTxtCans,                      // "Dosen" / "cans"
    VoTxtMargin,                    // "Rand" / "margin"
    VoTxtMaxCutDepth,               // "Maximale Schachtelungstiefe" / "Max cut depth"
    VoTxtFirstCutDirection,         // "Erste Schnittrichtung" / "First cut direction"
    VoTxtNone,                      // "Keine" / "none"
    VoTxtVertical,                  // "vertikal" / "vertical"
    VoTxtHorizontal,                // "horizontal" / "horizontal"
    VoTxtEditPallets,               // "Paletten bearbeiten" / "edit pallets"
    VoTxtYes,                       // "Ja" / "yes"
    VoTxtNo,                        // "Nein" / "no"
    VoTxtUploadErrorNoFilename,     // "Upload error: no filename" / "Upload error: no filename"
    VoTxtDate,                      // "Datum" / "Date"
    VoTxtImportProject,             // "Importiere Projekt" / "Import project"
    VoTxtNoLimit,                   // "unbegrenzt" / "no limit"
    VoTxtOptimizeForMinLayouts,     // "Optimiere minimale Layouts" / "Optimize for min layouts"
    VoTxtFast,                      // "schnell" / "fast"
    VoTxtShutDown,      // "Pellom was shut down. To start a new optimization, please start Pellom again." / "Pellom was
                        // shut down. To start a new optimization, please start Pellom again."
    VoTxtBars,          // "Stangen" / "bars"
    VoTxtBestSolution,  // "beste L&ouml;sung" / "best solution"
    VoTxtNested,        // "verschachtelt" / "nested"
    VoTxtCalculated,    // "berechnet" / "calculated"
    VoTxtMax,           // "max" / "max"
    VoTxtCompany,       // "Firma" / "company"
    VoTxtCountry,       // "Land" / "country"
    VoTxtZIPCode,       // "PLZ" / "ZIP Code"
    VoTxtTown,          // "Stadt" / "town"
    VoTxtMobilePhoneContact,      // "Mobiltelefon" / "mobile phone"
    VoTxtPleaseCallMeBackAt,      // "R&uuml;ckruftermin(e)" / "Please call me back at "
    VoTxtYour,                    // "Ihre" / "your"
    VoTxtFor,                     // "f&uuml;r" / "for"
    VoTxtTheValueMustBeAtLeast1,  // "The value must be at least 1" / "The value must be at least 1"
    VoTxtPaperSize,               // "Papiergr&ouml;&szlig;e" / "Paper size"
    VoTxtLandscape,               // "quer" / "landscape"
    VoTxtPaper,                   // "Papier" / "Paper"
    VoTxtThick,                   // "Dicke" / "Thick"
    VoTxtPer,                     // "pro" / "per"
    VoTxtQTY,                     // "Anz" / "QTY"
    VoTxtTurn,                    // "Dreh" / "Turn"
    VoTxtInfo,                    // "Info" / "Info"
    VoTxtPalletized,              // "Palettiert" / "Palletized"
    VoTxtMinimumLayoutUsage,      // "Minimum Layout Ausnutzung" / "Minimum layout usage"
    VoTxtMinimumVolumeUsage,      // "Minimum Volumen Ausnutzung" / "Minimum volume usage"
    VoTxtW,                       // "Gew" / "W"
    VoTxtNet,                     // "Netto" / "Net"
    VoTxtLoadhS,                  // "Ladeh/Zw" / "Loadh/S"
    VoTxtFillpart,                // "Kannteil" / "Fillpart"
    VoTxtUseFillparts,            // "Benutze Kannteile" / "Use fillparts"
    VoTxtDistanceBetweenParts,    // "Abstand der Teile" / "Distance between parts"
    VoTxtAutoDecreaseMode,        // "Auto Mode" / "Auto decrease mode"
    VoTxtSolutionShownAsPdf,  // "The solution will be shown as PDF file." / "The solution will be shown as PDF file."
    VoTxtOneLayoutOptimization,  // "Ein Layout Optimierung" / "One Layout optimization"
    VoTxtProd,                   // "Prod." / "Prod."
    VoTxtDiff,                   // "Diff." / "Diff."
    VoTxtVerticalPanelSaw,       // "Vertikale Plattens&auml;ge" / "vertical panel saw"
    VoTxtLabelEditor,            // "Etiketten bearbeiten" / "Label editor"
    VoTxtDontCreateLabels,       // "Keine Etiketten erzeugen" / "Don't create labels"
    VoTxtThePartsAreTooBig,      // "The parts are too big!" / "The parts are too big!"
    VoTxtLabelsTooBig,  // "The labels are too big for the page size." / "The labels are too big for the page size."
    VoTxtTheMarginsAreTooBig,  // "The margins are too big." / "The margins are too big."
    VoTxtAllParts,             // "alle Teile" / "all parts"
    VoTxtPaste,                // "einf&uuml;gen" / "paste"
    VoTxtOpen,                 // "&amp;Ouml;ffne" / "Open"
    VoTxtOpenAProject,         // "Projekt &ouml;ffnen" / "Open a project"
    VoTxtSaveAProject,         // "Projekt speichern" / "Save a project"
    VoTxtNew,                  // "Neu" / "New"
    VoTxtFile,                 // "Datei" / "File"
    VoTxtToggleFullscreen,     // "Toggle fullscreen" / "Toggle fullscreen"
    VoTxtFollowSteps,          // "Please follow the steps 1 to 3." / "Please follow the steps 1 to 3."
    VoTxtSamples,              // "Beispiele" / "Samples"
    VoTxtNoLimitShort,         // "unbegr." / "no limit"
    VoTxtCopyRow,              // "Zeile kopieren" / "Copy row"
    VoTxtAddToCurrentProject,  // "add to current project" / "add to current project"
    VoTxtSample,               // "Beispiel" / "Sample"
    VoTxtWithout,              // "ohne" / "without"
    VoTxtAnd,                  // "und" / "and"
    VoTxtBirch,                // "Birke" / "birch"
    VoTxtMaple,                // "Ahorn" / "maple"
    VoTxtGrain,                // "Maserung" / "grain"
    VoTxtWith,                 // "mit" / "with"
    VoTxtMDF,                  // "MDF" / "MDF"
    VoTxtLimited,              // "begrenzte" / "limited"
    VoTxtSaveAs,               // "Speichern unter" / "Save as"
    VoTxtHomogenous,           // "sortenrein" / "homogenous"
    VoTxtMixed,                // "gemischt" / "mixed"
    VoTxtClearProjectData,     // "Clear project data" / "Clear project data"
    VoTxtOuterCovering,        // "Belag au&szlig;en" / "Outer covering"
    VoTxtInnerCovering,        // "Belag innen" / "Inner covering"
    VoTxtEdgeFront,            // "Kante vorn" / "Edge front"
    VoTxtEdgeRear,             // "Kante hinten" / "Edge rear"
    VoTxtEdgeLeft,             // "Kante links" / "Edge left"
    VoTxtEdgeRight,            // "Kante rechts" / "Edge right"
    VoTxtColumns,              // "Spalten" / "columns"
    VoTxtDragAndDropColumns,   // "<br>Please drag and drop the columns<br>at the desired position.<br>" / "<br>Please
                               // drag and drop the columns<br>at the desired position.<br>"
    VoTxtClipboard,            // "Zwischenablage" / "Clipboard"
    VoTxtInLayers,             // "lagenweise" / "in layers"
    VoTxtUnit,                 // "Einheit" / "unit"
    VoTxtNoProjectSelected,    // "No project selected." / "No project selected."
    VoTxtNoProjects,           // "Keine Projekte ..." / "No projects ..."
    VoTxtCoveringIO,           // "Belag I/A" / "Covering I/O"
    VoTxtAutocomplete,         // "Autocomplete " / "Autocomplete "
    VoTxtA4,                   // "A4" / "A4"
    VoTxtA4Landscape,          // "A4 quer" / "A4 landscape"
    VoTxtLetter,               // "Letter" / "Letter"
    VoTxtLetterLandscape,      // "Letter quer" / "Letter landscape"
    VoTxtPowerOffMode,         // "System is in poweroff mode..." / "System is in poweroff mode..."
    VoTxtHideShowProjects,     // "Hide or show projects overview" / "Hide or show projects overview"
    VoTxtTurnDot,              // "Dreh." / "Turn."
    VoTxtShowThisProject,      // "Dieses Projekt anzeigen" / "Show this project"
    VoTxtCommonError,          // "Allgemeiner Fehler" / "Common error"
    VoTxtNoProject,            // "Kein Projekt vorhanden" / "No project"
    VoTxtOptimzationAborted,   // "Die Optimierung wurde abgebrochen" / "Optimzation aborted"
    VoTxtNoSolutionFound,      // "Keine L&ouml;sung gefunden" / "No solution found"
    VoTxtReboot,               // "Neustart" / "reboot"
    VoTxtUploadToBox,          // "Datentransfer Box" / "Upload to box"
    VoTxtLayerNotStable,  // "Die Lage steht nicht vollst&auml;ndig auf der Lage darunter" / "The layer does not stand
                          // fully on the layer below"
    // Captions of drawings made as blocks, after the number of parts or boxes.
    VoTxtPartsDrawnAsBlocksWithoutLabels,  // "Teile: als Bl&ouml;cke gezeichnet, ohne Beschriftung" / "parts: drawn
                                           // as blocks, without labels"
    VoTxtBoxesTheLayersDrawnAsBlocks,      // "Kisten: die Lagen als Bl&ouml;cke gezeichnet" / "boxes: the layers
                                           // drawn as blocks"
    VoTxtCount
};

extern VoText VoTextTable[VoTxtCount];

// The stored German or English text (entity-coded).
const char* GermanText(VoTextId entry);
const char* EnglishText(VoTextId entry);
// The stored text in the current Language (1 German, else English), for HTML.
const char* LocalText(VoTextId entry);
// The decoded text in the current Language (ISO-8859-1, "<br>" as a line
// feed), made once per entry and language and kept.
const char* LocalPlainText(VoTextId entry);

// Messages of the readers on the console, in German and English like the
// table above (kept apart from it: the documents' table is fixed). Each
// "%s" is filled by its user, in order.
enum VoMessageId : int {
    VoMsgWarningLine,     // file, line number, cell, why
    VoMsgWarningRow,      // workbook, row number, cell, why
    VoMsgWarningElement,  // file, element name, its position, why
    VoMsgNotAKeyword,
    VoMsgBlankNotTab,
    VoMsgNoValue,
    VoMsgNotANumber,       // keyword
    VoMsgNotAWholeNumber,  // keyword
    VoMsgNotAColumn,
    VoMsgRowNoSize,
    VoMsgNegativeCount,  // count
    VoMsgZeroCountPart,
    VoMsgZeroCountMixedBox,
    VoMsgAmbiguousNumber,  // value read, the value as thousands
    VoMsgNoTab,            // file
    VoMsgOptionInName,     // file, option word
    VoMsgAtLine,           // line number, cell
    VoMsgAtRow,            // row number, cell
    VoMsgXmlParseError,    // file, row, column, parser's text
    VoMsgCount
};

extern VoText VoMessageTable[VoMsgCount];

// The decoded message in the current Language.
const char* LocalPlainMessage(VoMessageId entry);
// The decoded message with its "%s" filled by args, in order (a missing
// argument leaves the place empty).
std::string LocalMessage(VoMessageId entry, std::initializer_list<std::string> args);
