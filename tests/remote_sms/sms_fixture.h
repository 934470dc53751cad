#pragma once
// Shared set-up of the SMS tests: a program folder with the general log, a simulated modem behind COM1 and
// the subscriber table reset.
#include "core/files/serial_log.h"
#include "devices/transport/serial_port_path.h"
#include "platform/codec.h"
#include "remote/abonents.h"
#include "tests/support/gsm_modem_simulator.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SmsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log = std::make_unique<SERIAL_LOG>("Kavlo.log");
        Log->Open();
        SerialLog = Log.get();
        SetSerialDevicePath(1, Modem.SlavePath());
        LoadAbonents(); // no file: no subscribers
    }
    void TearDown() override {
        ClearSerialDevicePaths();
        SerialLog = nullptr;
        Log.reset();
        for (ABONENT& a : Abonents)
            a.Clear();
        SaveAbonents();
    }

    void AddSubscriber(std::size_t slot, const std::string& phone, std::int32_t send) {
        Abonents[slot].SetName("Абонент " + std::to_string(slot));
        Abonents[slot].SetPhone(phone);
        Abonents[slot].Send = send;
        ASSERT_TRUE(SaveAbonents());
    }

    std::string LogText() const { return Cp1251ToUtf8(Dir.Read("Kavlo.log")); }
    std::string FileText(const char* name) const { return Cp1251ToUtf8(Dir.Read(name)); }

    TempFolder Dir;
    std::unique_ptr<SERIAL_LOG> Log;
    GsmModemSimulator Modem;
};
