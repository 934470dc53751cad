/*
 * A plug-in for the tests: a coloured button with two properties. Built in several variants:
 *   SAMPLE_NO_TOOL        no tool picture
 *   SAMPLE_BAD_SIGNATURE  the signature lacks its last character
 *   SAMPLE_NO_ENTRY       no entry point
 *   SAMPLE_OTHER_API      built for another interface version
 */
#include "core/plugins/plugin_api.h"

#include <string.h>

/* Default visibility keeps these symbols exported even when the library is built with hidden
   visibility, so the loader can find them by name. */
#define EXPORT __attribute__((visibility("default")))

#ifdef SAMPLE_NO_ENTRY
/* In SAMPLE_NO_ENTRY builds the entry function is renamed to SampleFunction and made static, so no
   PluginFunction symbol is exported. The unused attribute silences the resulting warning. */
#define ENTRY static __attribute__((unused))
#define PluginFunction SampleFunction
#else
#define ENTRY EXPORT
#endif

/* Base comes first so that the host's PLUGINOBJECT pointer can be cast to SampleObject. The host
   learns the full size through PLUGIN_GET_OBJECT_SIZE. */
typedef struct SampleObject {
    PLUGINOBJECT Base;
    intptr_t Owner;
    int32_t Inits;
    int32_t Clicks;
    int32_t LastX;
    int32_t LastY;
    int32_t Dirty;
    PLUGINPROPERTY Color;
    PLUGINPROPERTY Caption;
    char CaptionText[64];
} SampleObject;

/* These counters live at file level, so they are shared by every object of the library. DoneCount
   counts PLUGIN_DONE_OBJECT calls and is read through SampleDoneCount. */
static int32_t DoneCount;
/* The clipboard holds only a colour and is shared across objects. HasClipboard stays 0 until the
   first copy. */
static int32_t HasClipboard;
static int32_t ClipboardColor;

#ifndef SAMPLE_NO_TOOL
/* A 1 x 1 picture: one blue pixel. */
static const unsigned char ToolBmp[58] = {
    'B',  'M', 58, 0, 0,    0,    0, 0, 0,    0,    54, 0, 0, 0, /* file header */
    40,   0,   0,  0, 1,    0,    0, 0, 1,    0,    0,  0, 1, 0, 24, 0, 0, 0, 0, 0,
    4,    0,   0,  0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, /* information header */
    0xFF, 0,   0,  0 /* blue, green, red, padding */
};
#endif

EXPORT int32_t SampleDoneCount(void) {
    return DoneCount;
}

EXPORT uint32_t PluginApiVersion(void) {
#ifdef SAMPLE_OTHER_API
    return PLUGIN_API_VERSION + 1;
#else
    return PLUGIN_API_VERSION;
#endif
}

static void InitObject(SampleObject* o, intptr_t owner) {
    o->Owner = owner;
    /* Inits is incremented rather than set, so a second PLUGIN_INIT_OBJECT on the same memory
       shows up as 2. */
    o->Inits++;
    o->Base.Width = 40;
    o->Base.Height = 20;
    o->Base.Flags = PLUGIN_FLAG_ANIMATED;
    o->Color.Tag = PLUGIN_VALUE_INTEGER;
    o->Color.Integer = (int32_t)0xFF00FF00u;
    strcpy(o->Color.Name, "Color");
    o->Caption.Tag = PLUGIN_VALUE_TEXT;
    /* Caption points into the object's own buffer, so text written through Caption.Text changes
       CaptionText. TextSize gives the host the 64-byte limit. */
    o->Caption.Text = o->CaptionText;
    o->Caption.TextSize = sizeof o->CaptionText;
    strcpy(o->Caption.Name, "Caption");
    strcpy(o->CaptionText, "Пуск");
}

static void Paint(SampleObject* o, PLUGINCANVAS* canvas) {
    for (int32_t y = 0; y < canvas->Height; ++y) {
        /* Stride is in bytes, so the row start is computed on a char pointer. Widening y to
           intptr_t keeps y * Stride from overflowing int. */
        uint32_t* row = (uint32_t*)((char*)canvas->Pixels + (intptr_t)y * canvas->Stride);
        for (int32_t x = 0; x < canvas->Width; ++x)
            row[x] = (uint32_t)o->Color.Integer;
    }
    /* A red corner shows which way up the picture is. */
    canvas->Pixels[0] = 0xFFFF0000u;
}

/* The meaning of argument depends on the command. Any command not listed returns 0. */
ENTRY intptr_t PluginFunction(int32_t command, PLUGINOBJECT* object, intptr_t argument) {
    SampleObject* o = (SampleObject*)object;
    switch (command) {
    case PLUGIN_INIT_OBJECT:
        InitObject(o, argument);
        return 0;
    case PLUGIN_DONE_OBJECT:
        DoneCount++;
        return 0;
    case PLUGIN_SETUP_OBJECT:
        o->Owner = argument;
        return 0;
    case PLUGIN_GET_NAME:
        return (intptr_t) "Кнопка";
    case PLUGIN_PAINT_OBJECT:
        Paint(o, (PLUGINCANVAS*)argument);
        /* Painting clears Dirty, a mouse click sets it, and PLUGIN_NEEDS_PAINT reports it. */
        o->Dirty = 0;
        return 0;
    case PLUGIN_GET_PROPERTY:
        /* Index 0 gives Color and index 1 gives Caption; any other index returns 0. */
        return argument == 0 ? (intptr_t)&o->Color : argument == 1 ? (intptr_t)&o->Caption : 0;
    case PLUGIN_GET_OBJECT_SIZE:
        return (intptr_t)sizeof(SampleObject);
    case PLUGIN_NEEDS_PAINT:
        return o->Dirty;
    case PLUGIN_SAVE_OBJECT: {
        PLUGININI* ini = (PLUGININI*)argument;
        ini->WriteInteger(ini->Context, "Color", o->Color.Integer);
        ini->WriteString(ini->Context, "Caption", o->CaptionText);
        return 0;
    }
    case PLUGIN_LOAD_OBJECT: {
        PLUGININI* ini = (PLUGININI*)argument;
        /* The current colour is passed as the default, so a missing key leaves it unchanged. */
        o->Color.Integer = ini->ReadInteger(ini->Context, "Color", o->Color.Integer);
        ini->ReadString(ini->Context, "Caption", o->CaptionText, sizeof o->CaptionText);
        return 0;
    }
    case PLUGIN_COPY_OBJECT:
        HasClipboard = 1;
        ClipboardColor = o->Color.Integer;
        return 1;
    case PLUGIN_PASTE_OBJECT:
        /* Paste returns 0 until some object of this library has been copied, and 1 once it has. */
        if (!HasClipboard)
            return 0;
        o->Color.Integer = ClipboardColor;
        return 1;
    case PLUGIN_GET_SIGNATURE:
#ifdef SAMPLE_BAD_SIGNATURE
        return (intptr_t) "PELMAR PLUGI";
#else
        return (intptr_t) "PELMAR PLUGIN sample";
#endif
    case PLUGIN_GET_DESCRIPTION:
        return (intptr_t) "Пробная кнопка";
    case PLUGIN_MOUSE_CLICK:
        o->Clicks++;
        /* The argument packs X above and Y below 65536. For example, 5 * 65536 + 7 = 327687 gives
           X 5 and Y 7. */
        o->LastX = (int32_t)(argument / 65536);
        o->LastY = (int32_t)(argument % 65536);
        o->Dirty = 1;
        /* With Width 40, any click with X below 20 returns 1. */
        return o->LastX < o->Base.Width / 2;
    case PLUGIN_GET_NAME_PREFIX:
        return (intptr_t) "Knopka";
    case PLUGIN_GET_VERSION:
        return 0x0203;
    case PLUGIN_GET_TOOL_IMAGE: {
#ifdef SAMPLE_NO_TOOL
        return 0;
#else
        PLUGINBYTES* bytes = (PLUGINBYTES*)argument;
        /* Data points at the static table, which stays valid for as long as the library is loaded. */
        bytes->Data = ToolBmp;
        bytes->Size = (int32_t)sizeof ToolBmp;
        return 1;
#endif
    }
    default:
        return 0;
    }
}
