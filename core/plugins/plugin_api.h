#pragma once
/*
 * Plug-in libraries of the workstation: the interface between the program and a plug-in, in plain C.
 *
 * A plug-in is a shared library with the extension ".spi" in the folder "plugins" of the program folder.
 * It exports two functions with C linkage:
 *
 *   uint32_t PluginApiVersion(void);   returns PLUGIN_API_VERSION of the header it was built with
 *   intptr_t PluginFunction(int32_t command, PLUGINOBJECT* object, intptr_t argument);
 *
 * The program calls PluginFunction with one of the PLUGIN_* command codes below. Texts are UTF-8 and
 * NUL-terminated. Texts and records that the plug-in returns stay the plug-in's: the program copies what
 * it keeps and never frees them. All commands come on the program's GUI thread, except
 * PLUGIN_GET_PROPERTY, which the control program may also call from its own thread.
 *
 * Map objects: the program allocates each object, zeroed, with the size that PLUGIN_GET_OBJECT_SIZE
 * reports, but never smaller than PLUGINOBJECT. A plug-in that keeps data of its own declares its object
 * as a structure that begins with a PLUGINOBJECT and reports the size of that structure.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLUGIN_API_VERSION 1u

#define PLUGIN_ENTRY_NAME "PluginFunction"
#define PLUGIN_VERSION_NAME "PluginApiVersion"

/* The signature text (PLUGIN_GET_SIGNATURE) must begin with these 13 bytes. */
#define PLUGIN_SIGNATURE "PELMAR PLUGIN"
#define PLUGIN_SIGNATURE_LENGTH 13

/* Commands. "owner" is the handle of the program's main window, an opaque number. */
#define PLUGIN_INIT_OBJECT 0      /* object, owner: a new object, before the program fills its fields */
#define PLUGIN_DONE_OBJECT 1      /* object: before the program frees it */
#define PLUGIN_SETUP_OBJECT 2     /* object, owner: the object's properties command */
#define PLUGIN_GET_NAME 3         /* -> text: display name (31 characters kept) */
#define PLUGIN_PAINT_OBJECT 4     /* object, PLUGINCANVAS*: paint the object into the canvas */
#define PLUGIN_GET_PROPERTY 5     /* object, index -> PLUGINPROPERTY*, or 0 after the last property */
#define PLUGIN_GET_OBJECT_SIZE 7  /* -> size in bytes of the plug-in's object; 0: no objects */
#define PLUGIN_NEEDS_PAINT 9      /* object -> nonzero when it wants to be painted again */
#define PLUGIN_SAVE_OBJECT 10     /* object, PLUGININI*: write the plug-in's own keys of the object */
#define PLUGIN_LOAD_OBJECT 11     /* object, PLUGININI*: read them, after the program read its own */
#define PLUGIN_COPY_OBJECT 12     /* object -> nonzero when copied to the plug-in's own clipboard */
#define PLUGIN_PASTE_OBJECT 13    /* new object -> nonzero when pasted into it */
#define PLUGIN_GET_SIGNATURE 14   /* -> text beginning with PLUGIN_SIGNATURE */
#define PLUGIN_GET_DESCRIPTION 15 /* -> text for the new-object dialog */
#define PLUGIN_MOUSE_CLICK 16     /* object, (x - Left) * 65536 + (y - Top) -> nonzero when handled */
#define PLUGIN_GET_NAME_PREFIX 17 /* -> text, or 0: the beginning of new objects' ProgName */
#define PLUGIN_GET_VERSION 18     /* -> major * 256 + minor */
#define PLUGIN_GET_TOOL_IMAGE 19  /* PLUGINBYTES* to fill -> nonzero when the plug-in has a tool picture */

/* PLUGINOBJECT.Flags */
#define PLUGIN_FLAG_ANIMATED 0x1u  /* ask PLUGIN_NEEDS_PAINT every 100 ms */
#define PLUGIN_FLAG_RESIZABLE 0x2u /* the operator may resize the object */

#define PLUGIN_USER_NAME_SIZE 192 /* 63 characters */
#define PLUGIN_PROG_NAME_SIZE 96  /* 31 characters */

/* The program's part of a map object. Fields named Plugin* are the plug-in's to use. */
typedef struct PLUGINOBJECT {
    uint64_t Program;                          /* 0: the program's reference to the object's plug-in */
    uint8_t PluginHead[8];                     /* 8 */
    char UserName[PLUGIN_USER_NAME_SIZE];      /* 16: text shown to the operator */
    char ProgName[PLUGIN_PROG_NAME_SIZE];      /* 208: name by which control programs find the object */
    char ClickProgName[PLUGIN_PROG_NAME_SIZE]; /* 304: program file run when the object is clicked */
    uint8_t PluginArea[256];                   /* 400 */
    int32_t Left;                              /* 656: pixels on the map page */
    int32_t Top;                               /* 660 */
    int32_t Width;                             /* 664 */
    int32_t Height;                            /* 668 */
    int32_t MapIndex;                          /* 672: map page number */
    uint32_t Flags;                            /* 676: PLUGIN_FLAG_* */
} PLUGINOBJECT;                                /* 680 bytes; the plug-in's own data may follow */

/* Pixels of an object to paint: 32-bit 0xAARRGGBB, row after row; Stride is the bytes from one row to the
 * next. The canvas has the object's size and comes in transparent; (0, 0) is the object's top left. */
typedef struct PLUGINCANVAS {
    uint32_t* Pixels;
    int32_t Width;
    int32_t Height;
    int32_t Stride;
    int32_t Reserved;
} PLUGINCANVAS;

/* The section of the map file that holds the object. Keys and values are UTF-8. */
typedef struct PLUGININI {
    void* Context; /* the program's */
    /* Copies the value (at most size - 1 bytes and a NUL) and returns its whole length; a missing key
     * gives "" and 0. */
    int32_t (*ReadString)(void* context, const char* key, char* buffer, int32_t size);
    /* The value as a decimal number; def when the key is missing. */
    int32_t (*ReadInteger)(void* context, const char* key, int32_t def);
    void (*WriteString)(void* context, const char* key, const char* value);
    void (*WriteInteger)(void* context, const char* key, int32_t value);
} PLUGININI;

/* Value tags of a property, those of the control-program language. */
#define PLUGIN_VALUE_NONE 0
#define PLUGIN_VALUE_INTEGER 1
#define PLUGIN_VALUE_REAL 2
#define PLUGIN_VALUE_TEXT 3

#define PLUGIN_PROPERTY_NAME_SIZE 64

/* One property of an object, kept by the plug-in. The control program reads and writes the value of the
 * property's tag; a text goes into the plug-in's buffer Text of TextSize bytes. */
typedef struct PLUGINPROPERTY {
    int32_t Tag;
    int32_t Integer;
    double Real;
    char* Text;
    int32_t TextSize;
    int32_t Reserved;
    char Name[PLUGIN_PROPERTY_NAME_SIZE];
} PLUGINPROPERTY;

/* Bytes of a picture (BMP, PNG or JPEG file contents) kept by the plug-in. */
typedef struct PLUGINBYTES {
    const void* Data;
    int32_t Size;
    int32_t Reserved;
} PLUGINBYTES;

typedef intptr_t (*PLUGINFUNCTION)(int32_t command, PLUGINOBJECT* object, intptr_t argument);
typedef uint32_t (*PLUGINAPIVERSION)(void);

#if defined(__cplusplus) && __cplusplus >= 201103L
#define PLUGIN_STATIC_ASSERT(condition, text) static_assert(condition, text)
#else
#define PLUGIN_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#endif
PLUGIN_STATIC_ASSERT(offsetof(PLUGINOBJECT, UserName) == 16, "PLUGINOBJECT layout");
PLUGIN_STATIC_ASSERT(offsetof(PLUGINOBJECT, PluginArea) == 400, "PLUGINOBJECT layout");
PLUGIN_STATIC_ASSERT(offsetof(PLUGINOBJECT, Left) == 656, "PLUGINOBJECT layout");
PLUGIN_STATIC_ASSERT(offsetof(PLUGINOBJECT, Flags) == 676, "PLUGINOBJECT layout");
PLUGIN_STATIC_ASSERT(sizeof(PLUGINOBJECT) == 680, "PLUGINOBJECT layout");
PLUGIN_STATIC_ASSERT(offsetof(PLUGINPROPERTY, Name) == 32, "PLUGINPROPERTY layout");

#ifdef __cplusplus
}
#endif
