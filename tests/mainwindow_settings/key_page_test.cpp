// The settings dialog's key page against a real "TouchMem.bin": the grid by group, and the menu's changes
// checked in the registry file byte for byte.
#include "setup_dialog_fixture.h"

#include "core/keys/key_groups.h"
#include "core/keys/touch_keys_registry.h"
#include "ui/list_grid.h"

#include <QHeaderView>

namespace {

// A key with a good CRC: family 01, serial n, CRC computed.
TMCODE Key(int n, std::uint8_t group, const std::string& name) {
    // Serial n is stored low byte first in bytes 1 and 2, with bytes 3 to 6 left zero; for
    // example, n = 300 gives 0x2C and 0x01.
    TMCODE key;
    key.Code = {0x01, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0, 0, 0, 0, 0};
    key.Code[7] = OneWireCrc8(key.Code.data(), 7);
    key.Group = group;
    key.Name = name;
    return key;
}

// Joins the byte forms of the records in order, which is the layout TouchMem.bin is compared
// against byte for byte.
std::string Image(std::initializer_list<TMCODE> records) {
    std::string bytes;
    for (const TMCODE& r : records)
        bytes += r.ToBytes();
    return bytes;
}

// Replaces the dialog's key editor and group picker with scripted answers and records every call.
class KeyPageTest : public SetupDialogTest {
protected:
    std::unique_ptr<TFormSetup> OpenKeys() {
        auto dialog = Open();
        // Edited keeps each record the editor is offered; with no EditorAnswer the editor cancels,
        // otherwise it overwrites the record.
        dialog->EditKey = [this](TMCODE& record) {
            Edited.push_back(record);
            if (!EditorAnswer)
                return false;
            record = *EditorAnswer;
            return true;
        };
        // Each pick is recorded as caption|starting group, and a negative PickedGroup cancels the
        // pick.
        dialog->PickKeyGroup = [this](const QString& caption, int& group) {
            Picks.push_back(caption.toStdString() + "|" + std::to_string(group));
            if (PickedGroup < 0)
                return false;
            group = PickedGroup;
            return true;
        };
        return dialog;
    }

    std::vector<TMCODE> Edited;
    std::optional<TMCODE> EditorAnswer;
    std::vector<std::string> Picks;
    int PickedGroup = -1;
};

} // namespace

TEST_F(KeyPageTest, GridGrowsForALargeGroupAndNeverShrinks) {
    // Group 1 gets 150 keys and group 0 one key; the dialog opens on group 0.
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(TmCodes.Add(Key(i + 1, 1, "Владелец " + std::to_string(i))));
    ASSERT_TRUE(TmCodes.Add(Key(500, 0, "Нулевой")));
    auto dialog = OpenKeys();
    TListGrid* grid = dialog->KeyGrid;
    // Group 0 has a single key, yet the grid shows 99 data rows under the header, a minimum of 100
    // rows.
    EXPECT_EQ(grid->rowCount() + 1, 100); // the fixed row is the header
    EXPECT_EQ(grid->Cell(0, 2), "Нулевой");
    EXPECT_EQ(grid->Cell(0, 3), GetKeyGroupName(0));

    // Clicking header section 1 shows group 1, whose 150 keys need 151 rows, so the grid grows.
    dialog->KeyHeader->sectionClicked(1);
    EXPECT_EQ(dialog->KeyGroup, 1);
    EXPECT_EQ(grid->rowCount() + 1, 151);
    EXPECT_EQ(grid->Cell(149, 0), "150");
    EXPECT_EQ(grid->Cell(149, 1), Key(150, 1, "").CodeText());
    EXPECT_EQ(dialog->SelectedKeyIndex(), 0);

    // Group 5 is empty, but the grid keeps its 151 rows, with blank code cells and no selected
    // key.
    dialog->SelectKeyGroup(5);
    EXPECT_EQ(grid->rowCount() + 1, 151);
    for (int r = 0; r < grid->rowCount(); ++r)
        ASSERT_EQ(grid->Cell(r, 1), "") << r;
    EXPECT_EQ(dialog->SelectedKeyIndex(), -1);
    // With no selected key, neither change nor delete opens the editor or asks a question.
    dialog->ChangeKeyClick(); // no key: nothing opens
    dialog->DeleteKeyClick();
    EXPECT_TRUE(Edited.empty());
    EXPECT_TRUE(Questions.empty());
}

TEST_F(KeyPageTest, MenuChangesGoToTheRegistryAtOnce) {
    const TMCODE a = Key(1, 0, "Анна"), b = Key(2, 0, "Борис"), c = Key(3, 2, "Вера");
    ASSERT_TRUE(TmCodes.Add(a));
    ASSERT_TRUE(TmCodes.Add(b));
    ASSERT_TRUE(TmCodes.Add(c));
    auto dialog = OpenKeys();
    dialog->show();
    // The key page is found as the tab that holds the grid's parent widget.
    dialog->PageControl()->setCurrentIndex(dialog->PageControl()->indexOf(dialog->KeyGrid->parentWidget()));

    // Add: an empty record of the shown group; the editor's record is appended.
    EditorAnswer = Key(4, 0, "Галина");
    // Group 0 now lists Анна, Борис and Галина, so the new key shows in row 2.
    dialog->AddKeyClick();
    ASSERT_EQ(Edited.size(), 1u);
    EXPECT_EQ(Edited[0].Group, 0);
    EXPECT_EQ(Edited[0].Name, "");
    EXPECT_EQ(Folder.Read("TouchMem.bin"), Image({a, b, c, *EditorAnswer}));
    EXPECT_EQ(dialog->KeyGrid->Cell(2, 2), "Галина");

    // Change by double click on the second key.
    dialog->KeyGrid->setCurrentCell(1, 1);
    EditorAnswer = Key(2, 0, "Борис Б.");
    // The editor is offered Борис, and its answer replaces that record in place in the file.
    dialog->KeyGrid->cellDoubleClicked(1, 1);
    ASSERT_EQ(Edited.size(), 2u);
    EXPECT_EQ(Edited[1].Name, "Борис");
    EXPECT_EQ(Folder.Read("TouchMem.bin"), Image({a, *EditorAnswer, c, Key(4, 0, "Галина")}));

    // Delete: No keeps it, Yes removes it.
    Answer = false;
    dialog->DeleteKeyClick();
    EXPECT_EQ(Questions.back(), "Вы действительно хотите удалить ключ...?");
    EXPECT_EQ(Folder.Read("TouchMem.bin"), Image({a, *EditorAnswer, c, Key(4, 0, "Галина")}));
    Answer = true;
    dialog->DeleteKeyClick();
    EXPECT_EQ(Folder.Read("TouchMem.bin"), Image({a, c, Key(4, 0, "Галина")}));

    // Copy the first key into group 3; cancelling the picker changes nothing.
    dialog->KeyGrid->setCurrentCell(0, 1);
    // The first call is cancelled because PickedGroup is still -1; both picks start from group 0,
    // and the copy is appended last.
    dialog->CopyKeyToGroupClick();
    PickedGroup = 3;
    dialog->CopyKeyToGroupClick();
    EXPECT_EQ(Picks, (std::vector<std::string>{"Добавить в группу...|0", "Добавить в группу...|0"}));
    TMCODE copied = a;
    copied.Group = 3;
    EXPECT_EQ(Folder.Read("TouchMem.bin"), Image({a, c, Key(4, 0, "Галина"), copied}));
    // Rejecting the dialog undoes none of the writes made from the menu.
    dialog->reject();
    EXPECT_EQ(Folder.Read("TouchMem.bin"), Image({a, c, Key(4, 0, "Галина"), copied}));
}

TEST_F(KeyPageTest, MovingAKeyWhoseCodeIsTwiceInTheGroupLeavesOneInTheNewGroup) {
    const TMCODE a = Key(1, 0, "Анна"), other = Key(7, 0, "Олег");
    // The same code twice in group 0 (written as an older version left it).
    TMCODE twin = a;
    twin.Name = "Анна 2";
    // The file holds Анна, then another key, then a second record with Анна's code, all in group
    // 0.
    Folder.Write("TouchMem.bin", Image({a, other, twin}));
    auto dialog = OpenKeys();
    // Row 2 is the second copy; moving it removes both group-0 records with that code and appends
    // one record in group 6, leaving only Олег in group 0.
    dialog->KeyGrid->setCurrentCell(2, 1);
    PickedGroup = 6;
    dialog->MoveKeyToGroupClick();
    EXPECT_EQ(Picks, (std::vector<std::string>{"Переместить в группу...|0"}));
    TMCODE moved = twin;
    moved.Group = 6;
    EXPECT_EQ(Folder.Read("TouchMem.bin"), Image({other, moved}));
    EXPECT_EQ(dialog->KeyGrid->Cell(0, 2), "Олег");
    // Row 1 is still there but empty, because the grid does not shrink.
    EXPECT_EQ(dialog->KeyGrid->Cell(1, 2), "");
}

TEST_F(KeyPageTest, RenamingAGroupAndExportingTheKeys) {
    ASSERT_TRUE(TmCodes.Add(Key(1, 0, "Анна")));
    auto dialog = OpenKeys();
    // The first rename gets an empty answer and the second gets Охрана.
    std::vector<std::string> answers = {"", "Охрана"};
    dialog->InputQuery = [&](const QString& caption, const QString& prompt,
                             const QString& text) -> std::optional<QString> {
        Questions.push_back(caption.toStdString() + "|" + prompt.toStdString() + "|" + text.toStdString());
        const QString answer = QString::fromStdString(answers.front());
        answers.erase(answers.begin());
        return answer;
    };
    dialog->RenameKeyGroupClick(); // empty: nothing
    EXPECT_EQ(GetKeyGroupName(0), "Группа 1");
    // The prompt offers the current name, and the new name appears in the header and in column 3
    // of the grid.
    dialog->RenameKeyGroupClick();
    EXPECT_EQ(Questions[0], "Изменение названия группы|Введите название группы|Группа 1");
    EXPECT_EQ(GetKeyGroupName(0), "Охрана");
    EXPECT_EQ(dialog->KeyHeader->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Охрана");
    EXPECT_EQ(dialog->KeyGrid->Cell(0, 3), "Охрана");

    // Export writes Export/TouchMemory.ini and reports it in one message box.
    dialog->ExportKeysClick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Внимание|Файл \"TouchMemory.ini\" успешно создан в подкаталоге Export...");
    EXPECT_TRUE(Folder.Exists("Export/TouchMemory.ini"));
}
