#pragma once
// Test support: when KAVLO_TEST_SCREENSHOT names a file, the map as shown is saved there as PNG before the
// program ends, so that an end-to-end test sees the objects' pictures. Nothing otherwise.
class QWidget;

// True when a picture was saved.
bool SaveTestScreenshot(QWidget& mainWindow);
