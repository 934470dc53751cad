/*
 * Appends the object, map-file and audio-records commands to the menu, each calling a free
 * function on the window. Which commands are enabled is worked out again each time the menu is
 * about to show.
 */
#include "mainwindow/objects/object_menu_items.h"

#include "core/settings/settings.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/objects/lift_main_audio_records.h"
#include "mainwindow/objects/lift_main_objects.h"
#include "mainwindow/objects/lift_main_page_file.h"

#include <QMenu>

void AddObjectCommandItems(TLiftMain& window, QMenu& menu) {
    menu.addSeparator();
    QAction* add = menu.addAction("&Создать новый объект", &window, [&window] { mAddClick(window); });
    add->setObjectName("mAdd");
    QAction* saveAs =
        menu.addAction("Сохранить карту &как ...", &window, [&window] { mSaveAsClick(window); });
    saveAs->setObjectName("mSaveAs");
    QAction* open = menu.addAction("&Открыть карту ...", &window, [&window] { mOpenClick(window); });
    open->setObjectName("mOpen");
    menu.addSeparator();
    menu.addAction("&Аудиозаписи...", &window, [&window] { mAudioRecClick(window); })
        ->setObjectName("mAudioRec");
    // The settings are read on every opening rather than once, so a change to MapAdd, MapEditPoint
    // or MapMove shows the next time the menu opens.
    QObject::connect(&menu, &QMenu::aboutToShow, &window, [add, saveAs, open] {
        add->setEnabled(MapAdd.load());
        const bool editable = MapEditPoint.load() || MapMove.load();
        saveAs->setEnabled(editable);
        open->setEnabled(editable);
    });
}
