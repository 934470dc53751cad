/*
 * Saves a map page, or the selected objects, to a file, and loads a page or imports a fragment
 * from one. Each device record read from a file goes through AddToMap into PointList. Graphs,
 * texts and plug-in objects are read by the SAVELOADFILE itself, so it is given the owner window,
 * the page and the map as host before any section is read. ImportMap reads every record before
 * adding any, so that ImportedNames judges names against the map as it was before the import.
 */
#include "core/map/map_page.h"

#include "core/map/map_page_names.h"
#include "core/program/map_file_program.h"
#include "core/record/point_list.h"
#include "platform/file_replace.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// True for a page index from 0 to MapPageCount() - 1; every public operation except SaveSelection
// checks this first.
bool IsPage(const TMapPageHost& map, std::int32_t pageIndex) {
    return pageIndex >= 0 && pageIndex < map.MapPageCount();
}

bool HasSection(SAVELOADFILE& file, std::string_view kind, std::int32_t number) {
    return file.SectionExists(SAVELOADFILE::SectionName(kind, number));
}

void SelectSection(SAVELOADFILE& file, std::string_view kind, std::int32_t number) {
    file.Ini().CurrentSection = SAVELOADFILE::SectionName(kind, number);
}

// Appends the record to PointList and has the map build its hint.
void AddToMap(TMapPageHost& map, std::unique_ptr<TGraphPoint> record) {
    // The record becomes shared before it joins PointList, and its hint is built only once it is
    // on the list.
    std::shared_ptr<TGraphPoint> shared(std::move(record));
    PointList.Add(shared);
    map.UpdateHint(*shared);
}

// The sum is taken in unsigned arithmetic, so it wraps modulo 2^32 rather than overflowing:
// INT32_MAX moved by 1 gives INT32_MIN.
std::int32_t Moved(std::int32_t value, std::int32_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(offset));
}

// The names the imported records take. Every name is decided once, against the map as it was before the
// import, so that all objects of the file that share a name keep sharing one: a name the map bears gets a
// fresh one, and an unnamed line device a fresh one of its own. Fresh names are those of MakeNewObjectName
// that neither the map nor the file bears.
std::vector<std::string> ImportedNames(const std::vector<std::unique_ptr<TGraphPoint>>& records) {
    std::unordered_set<std::string> onMap;
    for (const auto& record : PointList.Snapshot())
        onMap.insert(record->GetName());
    // Fresh names are checked against the file's names too, so a fresh name never equals a name
    // the file keeps.
    std::unordered_set<std::string> taken = onMap;
    for (const auto& record : records)
        taken.insert(record->GetName());
    // The counter carries over from one fresh name to the next. If the map bears candidate 0 and
    // the file bears candidate 1, the first fresh name is candidate 2 and the next is candidate 3.
    std::uint64_t candidate = 0;
    const auto freshName = [&] {
        while (taken.contains(NewObjectNameCandidate(candidate)))
            ++candidate;
        std::string name = NewObjectNameCandidate(candidate++);
        taken.insert(name);
        return name;
    };
    std::unordered_map<std::string, std::string> renamed;
    std::vector<std::string> names;
    names.reserve(records.size());
    for (const auto& record : records) {
        const std::string name = record->GetName();
        // An unnamed line device never enters renamed, so two unnamed line devices get two
        // different fresh names.
        if (name.empty() && record->IsLineDevice()) {
            names.push_back(freshName());
        } else if (const auto it = renamed.find(name); it != renamed.end()) {
            names.push_back(it->second);
        } else {
            // A name the map does not bear maps to itself. Example: the map bears "A" and the file
            // has two records named "A". The first record takes a fresh name, and the second finds
            // that name in renamed.
            const std::string newName = onMap.contains(name) ? freshName() : name;
            renamed.emplace(name, newName);
            names.push_back(newName);
        }
    }
    return names;
}

} // namespace

bool SaveMap(TMapPageHost& map, const std::string& fileName, std::int32_t pageIndex) {
    if (fileName.empty() || !IsPage(map, pageIndex))
        return false;
    SAVELOADFILE file(fileName, SAVELOADFILE::ModeWrite);
    file.WriteMapPicture(map.PagePicture(pageIndex));
    file.WriteProgram(map.ProgramFileName(), ProgEnable);
    // Only records of this page are written, with origin 0, 0, so their coordinates stay as they
    // are.
    for (const auto& record : PointList.Snapshot())
        if (record->MapIndex == pageIndex)
            file.WriteObject(*record, 0, 0);
    for (const TGraphFields& graph : map.GraphList())
        if (graph.MapIndex == pageIndex)
            file.WriteGraph(graph);
    for (const TTextFields& text : map.MapTextList())
        if (text.MapIndex == pageIndex)
            file.WriteText(text);
    map.ForEachPluginObject([&](TPluginObject& object) {
        if (object.Object()->MapIndex == pageIndex)
            file.WritePlugin(object);
    });
    map.SetPageFileName(pageIndex, fileName);
    return file.Close();
}

bool LoadMap(TMapPageHost& map, const std::string& fileName, std::int32_t pageIndex, HWND owner) {
    if (!FileExists(fileName) || !IsPage(map, pageIndex))
        return false;
    SAVELOADFILE file(fileName, SAVELOADFILE::ModeRead);
    // A file that is there but could not be read is not an empty page: the page is left as it was.
    if (file.Ini().Error())
        return false;
    file.Owner = owner;
    file.PageIndex = pageIndex;
    file.Host = &map;

    map.SetPagePicture(pageIndex, file.ReadMapPicture());
    const std::string program = file.ReadProgram();

    // A single running number serves all four kinds. For example, OBJECT0 and OBJECT1 followed by
    // GRAPH2 and TEXT3 are all read, but a file whose graphs restart at GRAPH0 has none read,
    // because the graph loop starts at 2.
    std::int32_t n = 0;
    for (; HasSection(file, "OBJECT", n); ++n) {
        SelectSection(file, "OBJECT", n);
        // A section that yields no record is skipped, and the number still moves on.
        if (auto record = file.ReadObject())
            AddToMap(map, std::move(record));
    }
    for (; HasSection(file, "GRAPH", n); ++n) {
        SelectSection(file, "GRAPH", n);
        file.ReadGraph();
    }
    for (; HasSection(file, "TEXT", n); ++n) {
        SelectSection(file, "TEXT", n);
        file.ReadText();
    }
    for (; HasSection(file, "PLUGIN", n); ++n) {
        SelectSection(file, "PLUGIN", n);
        file.ReadPlugin();
    }

    // The file's program is read either way, but it is used only when the map set has no program
    // yet.
    if (map.ProgramFileName().empty()) {
        map.SetProgramFileName(program);
        map.LoadControlProgram();
    }
    // The result of Close is not checked: once the sections are read, the load counts as done.
    file.Close();
    return true;
}

bool SaveSelection(TMapPageHost& map, const std::string& fileName, std::int32_t originX,
                   std::int32_t originY) {
    if (fileName.empty())
        return false;
    SAVELOADFILE file(fileName, SAVELOADFILE::ModeWrite);
    // A fragment carries an empty picture and no program, so it can be imported onto any page.
    file.WriteMapPicture("");
    file.WriteProgram("", false);
    for (const auto& record : map.SelectionList()) {
        // A null entry ends the selection, as the host's list promises.
        if (!record)
            break;
        file.WriteObject(*record, originX, originY);
    }
    return file.Close();
}

bool ImportMap(TMapPageHost& map, const std::string& fileName, std::int32_t pageIndex, HWND owner,
               std::int32_t offsetX, std::int32_t offsetY) {
    if (!FileExists(fileName) || !IsPage(map, pageIndex))
        return false;
    SAVELOADFILE file(fileName, SAVELOADFILE::ModeRead);
    // A fragment that is there but could not be read imports nothing and says so.
    if (file.Ini().Error())
        return false;
    file.Owner = owner;
    file.PageIndex = pageIndex;
    file.Host = &map;

    std::vector<std::unique_ptr<TGraphPoint>> records;
    // Records are held outside the map until their names are settled, so objects added during the
    // import cannot change the renaming.
    for (std::int32_t n = 0; HasSection(file, "OBJECT", n); ++n) {
        SelectSection(file, "OBJECT", n);
        if (auto record = file.ReadObject()) {
            record->Left = Moved(record->Left, offsetX);
            record->Top = Moved(record->Top, offsetY);
            records.push_back(std::move(record));
        }
    }

    const std::vector<std::string> names = ImportedNames(records);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Only a name that changes is set again; names[i] belongs to records[i].
        if (records[i]->GetName() != names[i])
            records[i]->SetName(names[i]);
        AddToMap(map, std::move(records[i]));
    }
    file.Close();
    return true;
}
