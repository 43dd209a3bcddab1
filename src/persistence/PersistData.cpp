#include "persistence/PersistData.h"

#include <algorithm>

#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "content/TasksDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "model/Consts.h"
#include "persistence/SaveFileStore.h"
#include "persistence/SaveSerializer.h"
#include "persistence/SaveTransfer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Verdalune::Core {

using Engine::Log;
using Model::ForestResources;
using Model::ForestType;
using Model::Panels;
using Model::SaveModel;
using Model::UpgradeType;

namespace {

// Real save files are tens of kilobytes; anything far larger is not one.
constexpr std::size_t MaxSaveBytes = 16u << 20;

std::string NameOf(ForestResources r) {
    return Model::IsDefined(r) ? std::string(Model::ForestResourcesNames[static_cast<std::size_t>(r)])
                               : "resource " + std::to_string(static_cast<int>(r));
}

// An amount from a damaged or edited file that would do harm reads as 0, logged
// once: a NaN spreads to everything it touches and is saved again, a negative
// amount turns prices and production upside down. Positive infinity, which long
// play reaches, stays.
template <class T>
void Repair(T& value, const std::string& what) {
    if (!std::isnan(static_cast<double>(value)) && !(value < T{0})) return;
    Log::Warning(what + " in the save file is " +
                 (std::isnan(static_cast<double>(value)) ? "not a number" : "negative") + "; it reads as 0");
    value = T{0};
}

SaveModel RepairedValues(SaveModel record) {
    if (record.resources)
        for (auto& [resource, amount] : *record.resources)
            Repair(amount, "The balance of " + NameOf(resource));
    if (record.savedGeneratorsState)
        for (auto& [resource, saved] : *record.savedGeneratorsState)
            Repair(saved.timerCurrent, "The timer of the " + NameOf(resource) + " generator");
    if (record.permamentGenerators)
        for (auto& [resource, count] : *record.permamentGenerators)
            Repair(count, "The permanent generator count of " + NameOf(resource));
    if (record.upgradedProduction)
        for (auto& [resource, factor] : *record.upgradedProduction)
            Repair(factor, "The permanent production boost of " + NameOf(resource));
    return record;
}

std::string Stamp(Engine::DateTime now) {
    std::string s = now.ToString(); // "yyyy-MM-dd HH:mm:ss"
    for (char& c : s)
        if (c == ' ' || c == ':') c = '-';
    return s;
}

} // namespace

PersistData::PersistData(const Engine::Clock& clock, const Engine::DataDirectory& dataDirectory,
                         Engine::SceneLoader* scenes)
    : _Clock(&clock), _DataDirectory(&dataDirectory), _Scenes(scenes) {}

Engine::DateTime PersistData::Now() const { return _Clock ? _Clock->Now() : Engine::Clock::RealNow(); }

// ------------------------------------------------------------ engine hooks

void PersistData::Inject(Engine::Injector& in) {
    in(_Clock);
    in(_DataDirectory);
    in(_Scenes);
}

void PersistData::Awake() {
    GameFilePath = (_DataDirectory ? _DataDirectory->Path().string() : std::string()) + "/userData";
    GameFileName = "/forestdefault.dat";
    if (!HasDataDirectory())
        Log::Error("No data directory (no --data-dir and no home): the game cannot be saved");
}

void PersistData::WhenInjected() {
    Log::Info("data path: " + GameFilePath);
    queuedKnowledge.clear();
}

void PersistData::OnEnable() {
    Log::Info("Calling Load game");
    Load();
}

void PersistData::OnDisable() {
    SaveOnDisable();
    if (pendingImport) {
        // The game just saved is the backup the imported save replaces.
        std::vector<std::uint8_t> bytes = std::move(*pendingImport);
        pendingImport.reset();
        if (auto error = SaveTransfer::Install(SaveFilePath(), bytes))
            Log::Error("Importing the save failed: " + *error + "; the game goes on from its own save");
        else
            Log::Info("Imported a save; the game before it is kept as the backup");
    }
}

std::vector<std::uint8_t> PersistData::ExportSave(std::string& error) {
    Save();
    if (lastSaveError) {
        error = *lastSaveError;
        return {};
    }
    SaveTransfer::Bytes current = SaveTransfer::CurrentSave(SaveFilePath());
    error = current.error;
    return std::move(current.bytes);
}

std::optional<std::string> PersistData::ImportSave(std::vector<std::uint8_t> bytes) {
    if (SaveDecodeResult decoded = SaveTransfer::Check(bytes); !decoded)
        return "That is not a save this game can read (" + decoded.error + "); nothing was changed";
    if (!HasDataDirectory()) return std::string("There is no data directory to keep the save in");
    Log::Info("Importing a save: the game restarts from it");
    if (_Scenes && HasGameObject()) {
        // Unloading the scene saves this game; the import then takes its place and
        // the reloaded scene starts from it as a cold start does.
        pendingImport = std::move(bytes);
        if (_Scenes->LoadScene(gameObject().scene().name())) return std::nullopt;
        pendingImport.reset();
        return std::string("The game cannot restart to load the save; nothing was changed");
    }
    // Outside a scene (tools): saved, replaced and loaded here.
    Save();
    if (auto error = SaveTransfer::Install(SaveFilePath(), bytes)) return "Importing the save failed: " + *error;
    Load();
    return std::nullopt;
}

void PersistData::SaveOnDisable() {
    Log::Info("Calling Save game");
    Save();
}

void PersistData::OnApplicationPause(bool paused) {
    if (paused) {
        if (gamePaused) return;
        Log::Info("pausing application");
        gamePaused = true;
        SaveOnDisable();
    } else {
        if (!gamePaused) return;
        Log::Info("Restoring application");
        gamePaused = false;
        RestoreFromBackground();
    }
}

void PersistData::Update(float dt) {
    if (gamePaused || !(dt > 0.0f)) return;
    sinceSave += dt;
    if (sinceSave >= AutosaveSeconds && sinceSave >= autosaveGap) Autosave();
}

void PersistData::LateUpdate() {
    if (saveDue && !gamePaused && sinceSave >= autosaveGap) Autosave();
}

void PersistData::SaveSoon() {
    if (!loading) saveDue = true;
}

void PersistData::Autosave() {
    const auto started = std::chrono::steady_clock::now();
    Save();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // A slow disk (a full one retrying, a network folder) is asked less often.
    autosaveGap = std::clamp(static_cast<float>(took.count() / AutosaveDiskShare), AutosaveMinimumGapSeconds,
                             AutosaveSeconds);
}

// ------------------------------------------------------------ saving

Utils::OrderedMap<ForestResources, float>
PersistData::GetUpgradedProduction(const Model::UpgradeModel& upgrades) const {
    Utils::OrderedMap<ForestResources, float> out;
    for (int r = 0; r < Model::ForestResourcesCount; ++r) {
        const auto resource = static_cast<ForestResources>(r);
        if (upgrades.PermanentProductionBoost[resource] > 0.0f)
            out.Set(resource, upgrades.PermanentProductionBoost[resource]);
    }
    return out;
}

Utils::OrderedMap<ForestResources, int>
PersistData::GetPermamentGenerators(const Model::UpgradeModel& upgrades) const {
    Utils::OrderedMap<ForestResources, int> out;
    for (int r = 0; r < Model::ForestResourcesCount; ++r) {
        const auto resource = static_cast<ForestResources>(r);
        if (upgrades.PermanentGenerator[resource] > 0)
            out.Set(resource, upgrades.PermanentGenerator[resource]);
    }
    return out;
}

std::vector<int> PersistData::GetUnlockedKnowledge() const {
    std::vector<int> out;
    for (const Model::WispKnowledgeModel& k : GameData.WispKnowledge)
        if (k.Unlocked) out.push_back(k.ID);
    return out;
}

std::vector<bool> PersistData::GetBoughtTravelReq() const {
    std::vector<bool> out;
    if (!GameData.CurrentForest) {
        Log::Error("Collecting travel requirements: there is no current forest");
        return out;
    }
    for (const Model::TravelRequirement& t : GameData.CurrentForest->TravelRequirement)
        out.push_back(t.Bought);
    return out;
}

std::optional<std::vector<ForestType>> PersistData::GetResetForestTypes() const {
    if (!resetInProgress) return std::nullopt;
    std::vector<ForestType> out;
    for (const Model::ForestModel& f : GameData.ResetForests)
        out.push_back(f.Type);
    return out;
}

SaveModel PersistData::CreateSaveModel() const {
    const Model::UpgradeModel upgrades =
        GameData.ResetUpgrades ? *GameData.ResetUpgrades : Model::UpgradeModel{};
    SaveModel m;
    m.resources.emplace();
    for (const auto& [resource, amount] : GameData.Resources)
        m.resources->Set(resource, amount);
    m.timeStamp = SaveStamp();
    m.currentForestBeginDate = GameData.CurrentForestBeginDate;
    m.storyProgress = GameData.StoryProgress;
    m.currentStory = GameData.CurrentStory;
    m.resetPoints = GameData.ResetPoints;
    m.restetsCount = GameData.ResetsCount;
    m.resetInProgress = resetInProgress;
    m.forestHealthProgressed = ForesHealthProgressed;
    m.upgradedProduction = GetUpgradedProduction(upgrades);
    m.permamentGenerators = GetPermamentGenerators(upgrades);
    m.unlockedKnowledge = GetUnlockedKnowledge();
    m.seenForests = GameData.SeenForestType;
    m.seenPanels = GameData.SeenPanels;
    m.seenKnowledge = GameData.SeenKnowledge;
    m.upgradedDetailLevel = upgrades.DetailLevel;
    m.SavedGeneratorOffer = upgrades.CurrentGeneratorOffer;
    m.SavedBoostOffer = upgrades.CurrentBoostOffer;
    m.SavedDetailOffer = upgrades.CurrentDetailOffer;
    m.SavedTravelReq = GetBoughtTravelReq();
    m.ResetForest = GetResetForestTypes();
    m.CurrentForest = GameData.CurrentForest ? GameData.CurrentForest->Type : ForestType::Regular;
    m.savedGeneratorsState.emplace();
    for (const Model::Generator& g : GameData.Generators)
        m.savedGeneratorsState->Set(
            g.Resource, Model::GeneratorSaveModel{g.Unlocked, static_cast<int>(g.State), g.TimerCurrent});
    m.taskId = GameData.TaskState ? GameData.TaskState->task.id : -1;
    m.taskInitialValue = GameData.TaskState ? GameData.TaskState->initialAmount : 0.0;
    return m;
}

std::int64_t PersistData::ElapsedTicks() const {
    return _Clock ? _Clock->ElapsedTicks() : Engine::Clock::RealElapsedTicks();
}

Engine::DateTime PersistData::SaveStamp() const {
    const Engine::DateTime now = Now();
    if (!stampOnDisk) return now;
    // The stamp never goes back. With the device clock set back it is the stamp
    // on disk carried on by the time gone by since (counted by a clock no one
    // sets), so that the next start pays neither hours already paid nor the hours
    // played as time away. Within this run a time away is counted the same way
    // (SecondsAway), so that lead costs nothing here; a later start pays the
    // hours the clock went back once less, never every absence.
    const std::int64_t played = ElapsedTicks() - stampOnDiskSeenAt;
    return std::max(now, stampOnDisk->AddTicks(std::max<std::int64_t>(played, 0)));
}

void PersistData::SetStampOnDisk(Engine::DateTime stamp) {
    stampOnDisk = stamp;
    stampOnDiskSeenAt = ElapsedTicks();
    resetsOnDisk = announced.resets;
}

double PersistData::SecondsAway(const SaveModel& record) const {
    // Back from the background: the save is the one written at the pause, and
    // the time since is what passed, whatever was done to the device clock.
    if (restoring) return static_cast<double>(ElapsedTicks() - stampOnDiskSeenAt) / Engine::TimeSpan::TicksPerSecond;
    return (Now() - record.timeStamp).TotalSeconds();
}

void PersistData::Save() {
    Log::Info("Saving game");
    // Whatever the outcome, the next autosave is a full interval away: a disk
    // that refused this one is not asked again every frame.
    sinceSave = 0.0f;
    saveDue = false;
    if (!HasDataDirectory()) {
        ReportSaveFailure("no data directory", false);
        return;
    }
    if (unreadableSave) {
        ReportSaveFailure(*unreadableSave, false);
        return;
    }
    const SaveModel record = CreateSaveModel();
    const std::vector<std::uint8_t> bytes = SaveSerializer::Serialize(record);
    // Written beside the file and renamed over it, the previous one kept as a
    // backup: a failed or interrupted write never costs the existing save.
    if (auto error = SaveFileStore::Write(SaveFilePath(), bytes)) {
        ReportSaveFailure(*error);
        return;
    }
    SetStampOnDisk(record.timeStamp);
    lastSaveError.reset();
    Log::Info("Saved game, dated " + std::to_string(record.timeStamp.Ticks()));
    OnSaved.Invoke(bytes);
}

void PersistData::ReportSaveFailure(const std::string& why, bool describeDisk) {
    // Says what the player still has: the file may have been moved aside at the start.
    const std::string message = "Saving game failed: " + why +
                                (describeDisk ? "; " + SaveFileStore::DescribeOnDisk(SaveFilePath()) : "");
    Log::Error(message);
    lastSaveError = message;
    OnSaveFailed.Invoke(message);
}

// ------------------------------------------------------------ loading

std::optional<SaveModel> PersistData::LoadSaveFile() { return ReadSaveFile(true); }

namespace {

// The record a read file holds, or why none can be used. The check file beside
// it decides first: bytes it does not vouch for are damage, even where they decode.
std::optional<SaveModel> Usable(const SaveFileStore::ReadResult& read, const std::filesystem::path& file,
                                std::string& error) {
    using Check = SaveFileStore::ReadResult::Check;
    if (read.status != SaveFileStore::ReadResult::Status::Read) {
        error = read.error;
        return std::nullopt;
    }
    if (!read.checkNote.empty())
        Log::Warning(file.filename().string() + ": " + read.checkNote + "; the save is read without it");
    if (read.check == Check::Differs) {
        error = "it does not match its check file " + SaveFileStore::CheckPath(file).filename().string() +
                ": it was changed or damaged on disk";
        return std::nullopt;
    }
    SaveDecodeResult decoded = SaveSerializer::Deserialize(read.bytes);
    if (!decoded) {
        error = decoded.error;
        return std::nullopt;
    }
    return RepairedValues(std::move(*decoded.record));
}

} // namespace

bool PersistData::Denied(const SaveFileStore::ReadResult& read, const std::filesystem::path& file) {
    if (read.status != SaveFileStore::ReadResult::Status::Failed || !read.denied) return false;
    // Not damage: the file may be a good save this user may not read. It stays
    // where it is, no older backup is played in its place, and no save replaces it.
    unreadableSave = "the save " + file.filename().string() + " cannot be read (" + read.error +
                     "); it is left as it is and not saved over";
    Log::Error("Save file " + *unreadableSave);
    return true;
}

std::optional<SaveModel> PersistData::ReadSaveFile(bool backupWhenMissing) {
    using Status = SaveFileStore::ReadResult::Status;
    const std::filesystem::path file = SaveFilePath();
    // Temporary files are another writer's work in progress unless this game
    // alone holds the data directory.
    if (_DataDirectory && _DataDirectory->Locked()) SaveFileStore::RemoveLeftovers(file);
    SaveFileStore::ReadResult read = SaveFileStore::Read(file, MaxSaveBytes);
    if (Denied(read, file)) return std::nullopt;
    const bool absent = read.status == Status::Missing || (read.status == Status::Read && read.bytes.empty());
    if (absent) {
        // No file where a backup is: a save that was moved aside, then never
        // written again (a full disk, a kill). The backup is the game.
        if (!backupWhenMissing || !Engine::Files::Exists(SaveFileStore::BackupPath(file)))
            return std::nullopt;
        Log::Warning("Save file " + file.filename().string() +
                     (read.status == Status::Missing ? " is missing" : " is empty") + "; trying the backup");
        return ReadBackup(file);
    }
    std::string error;
    if (std::optional<SaveModel> record = Usable(read, file, error)) return record;
    // A file that is there but unusable is kept aside for inspection, never
    // overwritten, and the previous good save takes its place.
    const auto aside = SaveFileStore::MoveAside(file, ".damaged-" + Stamp(Now()));
    Log::Error("Save file " + file.filename().string() + " cannot be read (" + error + ")" +
               (aside ? "; moved aside as " + aside->filename().string() : "; it could not be moved aside"));
    return ReadBackup(file);
}

std::optional<SaveModel> PersistData::ReadBackup(const std::filesystem::path& file) {
    const std::filesystem::path backupFile = SaveFileStore::BackupPath(file);
    SaveFileStore::ReadResult backup = SaveFileStore::Read(backupFile, MaxSaveBytes);
    if (Denied(backup, backupFile)) return std::nullopt;
    if (backup.status == SaveFileStore::ReadResult::Status::Missing ||
        (backup.status == SaveFileStore::ReadResult::Status::Read && backup.bytes.empty())) {
        Log::Error("No usable backup save; starting from the default state");
        return std::nullopt;
    }
    std::string error;
    if (std::optional<SaveModel> record = Usable(backup, backupFile, error)) {
        Log::Warning("Loaded the backup save " + backupFile.filename().string());
        return record;
    }
    // Kept aside too: otherwise the first save of the default state would later
    // be rotated over it.
    const auto aside = SaveFileStore::MoveAside(backupFile, ".damaged-" + Stamp(Now()));
    Log::Error("Backup save cannot be read either (" + error + ")" +
               (aside ? "; moved aside as " + aside->filename().string() : "") +
               "; starting from the default state");
    return std::nullopt;
}

std::vector<bool> PersistData::GenerateSeenCategory() {
    std::vector<bool> seen(Model::CategoryCount, false);
    seen[static_cast<int>(Model::Category::None)] = true;
    seen[static_cast<int>(Model::Category::Action)] = true;
    return seen;
}

Utils::OrderedMap<ForestType, bool> PersistData::GenerateSeenForest() {
    Utils::OrderedMap<ForestType, bool> seen;
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        seen.Set(static_cast<ForestType>(f), false);
    seen.Set(ForestType::Regular, true);
    return seen;
}

Utils::OrderedMap<ForestType, Utils::OrderedSet<int>> PersistData::DefaultSeenStory() {
    Utils::OrderedMap<ForestType, Utils::OrderedSet<int>> seen;
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        seen.Set(static_cast<ForestType>(f), {});
    return seen;
}

Utils::OrderedMap<Panels, bool> PersistData::DefaultSeenPanels() {
    Utils::OrderedMap<Panels, bool> seen;
    for (int p = 0; p < Model::PanelsCount; ++p)
        seen.Set(static_cast<Panels>(p), false);
    seen.Set(Panels::Forest, true);
    return seen;
}

Model::GameData PersistData::CreateDefaultGameData(Engine::DateTime now) {
    Model::GameData data(now);
    data.Resources = Utils::ResourceDict();
    data.Resources.Set(ForestResources::Water, 5);
    data.Generators = GeneratorsDefinition::PrepareGenerators(ForestType::Regular);
    data.WispKnowledge = WispKnowledgeDefinition{}.PrepareWispKnowledge(ForestType::Regular);
    data.SeenGeneratorCategory = GenerateSeenCategory();
    data.ResetUpgrades = Model::UpgradeModel{};
    data.SeenForestType = GenerateSeenForest();
    data.StoryProgress = DefaultSeenStory();
    data.SeenPanels = DefaultSeenPanels();
    data.CurrentStory = {};
    data.CurrentForest = ForestDefinition::GetForestModelFromType(ForestType::Regular);
    data.CurrentForestBeginDate = now;
    data.TaskState.reset();
    data.ResetPoints = 0;
    data.ResetsCount = 0;
    return data;
}

void PersistData::Load() {
    Log::Info("Loading game");
    unreadableSave.reset();
    std::optional<SaveModel> record = LoadSaveFile();
    GameData = CreateDefaultGameData(Now());
    ForesHealthProgressed = false;
    stampOnDisk.reset();
    // What is on disk is what was just loaded.
    sinceSave = 0.0f;
    saveDue = false;
    if (!record) Log::Info("No save to load: a new game");
    if (record) {
        Log::Info("Loaded the save dated " + std::to_string(record->timeStamp.Ticks()));
        SetStampOnDisk(record->timeStamp);
        GameData.TimeStamp = record->timeStamp;
        if (record->seenKnowledge) GameData.SeenKnowledge = *record->seenKnowledge;
        LoadForestData(*record);
        UpdateGeneratorData(*record, true);
        LoadStory(*record);
        loading = true;
        LoadWispKnowledge(*record);
        loading = false;
        LoadResetModel(*record);
        LoadPermanentUpgrades(*record);
        UpdateIdleModel(*record);
        LoadTaskProgress(*record);
    }
    ++announced.loads;
    if (OnloadDataComplete.HasListeners()) {
        Log::Info("Load data completed");
        OnloadDataComplete.Invoke();
    }
}

void PersistData::LoadForestData(const SaveModel& record) {
    if (record.resources && !record.resources->Empty()) {
        Utils::ResourceDict balances;
        for (const auto& [resource, amount] : *record.resources)
            balances.Set(resource, amount);
        GameData.Resources = std::move(balances);
    }
    GameData.CurrentForest = ForestDefinition::GetForestModelFromType(record.CurrentForest);
    if (record.SavedTravelReq) {
        auto& requirements = GameData.CurrentForest->TravelRequirement;
        for (std::size_t i = 0; i < record.SavedTravelReq->size() && i < requirements.size(); ++i)
            requirements[i].Bought = (*record.SavedTravelReq)[i];
    }
    if (record.seenForests)
        for (const auto& [forest, seen] : *record.seenForests)
            GameData.SeenForestType.Set(forest, seen);
    ForesHealthProgressed = record.forestHealthProgressed;
    if (record.seenPanels) GameData.SeenPanels = *record.seenPanels;
}

void PersistData::UpdateGeneratorData(const SaveModel& record, bool newGameData) {
    const auto elapsed = static_cast<float>(SecondsAway(record));
    if (newGameData) GameData.Generators = GeneratorsDefinition::PrepareGenerators(record.CurrentForest);
    if (!record.savedGeneratorsState) return;
    for (Model::Generator& g : GameData.Generators) {
        const Model::GeneratorSaveModel* saved = record.savedGeneratorsState->Find(g.Resource);
        if (!saved) continue;
        g.Unlocked = saved->unlocked;
        // A state the game never wrote reads as the plain one.
        g.State = saved->state >= 0 && saved->state < Model::GeneratorStateCount
                      ? static_cast<Model::GeneratorState>(saved->state)
                      : Model::GeneratorState::Default;
        if (!g.Unlocked) continue;
        SetTimeAway(g, saved->timerCurrent,
                    record.resources ? record.resources->GetOr(g.Resource, 0.0) : 0.0, elapsed);
        const auto category = static_cast<std::size_t>(g.Category);
        if (category < GameData.SeenGeneratorCategory.size()) GameData.SeenGeneratorCategory[category] = true;
    }
}

void PersistData::SetTimeAway(Model::Generator& g, float savedTimer, double owned, float elapsed) {
    // A clicker replays only a run it had begun; any other generator only with units.
    if (g.Clicker())
        g.IdleTime = savedTimer <= 0.0f ? 0.0f : savedTimer + elapsed;
    else
        g.IdleTime = owned <= 0.0 ? 0.0f : savedTimer + elapsed;
    g.TimerCurrent = savedTimer;
}

void PersistData::LoadStory(const SaveModel& record) {
    if (record.storyProgress && !record.storyProgress->Empty())
        GameData.StoryProgress = *record.storyProgress;
    if (record.currentStory) GameData.CurrentStory = *record.currentStory;
}

void PersistData::LoadWispKnowledge(const SaveModel& record) {
    GameData.WispKnowledge = WispKnowledgeDefinition{}.PrepareWispKnowledge(record.CurrentForest);
    if (!record.unlockedKnowledge) return;
    for (int id : *record.unlockedKnowledge) {
        for (Model::WispKnowledgeModel& k : GameData.WispKnowledge) {
            if (k.ID != id) continue;
            k.Unlocked = true;
            ApplyWispUpgrade(k);
            break;
        }
    }
}

void PersistData::LoadResetModel(const SaveModel& record) {
    resetInProgress = record.resetInProgress;
    GameData.ResetPoints = record.resetPoints;
    GameData.ResetsCount = record.restetsCount;
    GameData.ResetUpgrades->DetailLevel = record.upgradedDetailLevel;
    GameData.CurrentForestBeginDate = record.currentForestBeginDate;
    if (!resetInProgress) return;
    GameData.ResetUpgrades->CurrentGeneratorOffer = record.SavedGeneratorOffer;
    GameData.ResetUpgrades->CurrentBoostOffer = record.SavedBoostOffer;
    GameData.ResetUpgrades->CurrentDetailOffer = record.SavedDetailOffer;
    GameData.ResetForests.clear();
    if (record.ResetForest)
        for (ForestType t : *record.ResetForest)
            GameData.ResetForests.push_back(ForestDefinition::GetForestModelFromType(t));
}

void PersistData::LoadPermanentUpgrades(const SaveModel& record) {
    if (record.permamentGenerators)
        for (const auto& [resource, count] : *record.permamentGenerators)
            GameData.ResetUpgrades->PermanentGenerator[resource] = count;
    if (record.upgradedProduction)
        for (const auto& [resource, factor] : *record.upgradedProduction)
            GameData.ResetUpgrades->PermanentProductionBoost[resource] = factor;
}

void PersistData::UpdateIdleModel(const SaveModel& record) {
    const double seconds = SecondsAway(record);
    if (seconds <= Consts::IdleIncomeMinimumTime) {
        IdleIncomeModel.reset();
        return;
    }
    ::IdleIncomeModel offer;
    offer.IdleTime = seconds >= Consts::IdleIncomeMaximumTime ? Consts::IdleIncomeMaximumTime : seconds;
    offer.AwaySeconds = seconds;
    IdleIncomeModel = std::move(offer);
}

void PersistData::LoadTaskProgress(const SaveModel& record) {
    if (record.taskId <= 0) return;
    if (record.taskId == Model::TaskState::FinishedTaskId) {
        GameData.TaskState = Model::TaskState::FinishedTask();
        return;
    }
    for (const Model::TaskModel& task : TasksDefinition::PrepareTasks(record.CurrentForest)) {
        if (task.id != record.taskId) continue;
        GameData.TaskState = Model::TaskState{task, record.taskInitialValue};
        return;
    }
}

void PersistData::RestoreFromBackground() {
    // The backup is no record of the pause: its time away was played already.
    std::optional<SaveModel> record = ReadSaveFile(false);
    if (!record) {
        // Normally written at the pause just before; without it there is nothing to replay.
        Log::Warning("No save file to restore from; the game goes on as it was");
        return;
    }
    if (lastSaveError || record->timeStamp != stampOnDisk) {
        // The save at the pause failed: the file on disk is an older one, whose
        // time away the game has played since.
        Log::Warning("The save file is not the one written at the pause; the game goes on as it was");
        return;
    }
    if (announced.resets != resetsOnDisk) {
        // A new forest was made while away (and not saved yet): the file holds the
        // forest before it, whose generators are not this state's.
        Log::Warning("The game changed forest while in the background; the time away is not replayed");
        return;
    }
    GameData.TimeStamp = record->timeStamp;
    restoring = true;
    UpdateGeneratorData(*record, false);
    UpdateIdleModel(*record);
    restoring = false;
    OnApplicationRestore.Invoke();
}

// ------------------------------------------------------------ knowledge upgrades

void PersistData::ApplyWispUpgrade(const Model::WispKnowledgeModel& model) {
    // Outside a load this is a purchase: it reaches the disk at the end of the frame.
    SaveSoon();
    if (!model.Upgrade) return;
    const Model::UpgradeOffer& u = *model.Upgrade;
    switch (u.Type) {
    case UpgradeType::PRODUCTION: {
        double& factor = GameData.TemporaryProductionUpgrades[u.Resource];
        if (factor == 0.0) factor = 1.0;
        factor *= u.Count;
        break;
    }
    case UpgradeType::LIMIT:
        if (Model::Generator* g = GameData.FindGenerator(u.Resource); g && g->Limit)
            g->Limit->Amount += u.Count;
        break;
    case UpgradeType::SPEED:
        if (Model::Generator* g = GameData.FindGenerator(u.Resource)) g->TimerInSeconds *= u.Count;
        break;
    default:
        break;
    }
}

void PersistData::KnowledgeReqMet(int wispIndex) {
    // The closed list reports every item on each check: queued once, or a long session
    // with the list never opened would grow the queue without end.
    if (std::find(queuedKnowledge.begin(), queuedKnowledge.end(), wispIndex) == queuedKnowledge.end())
        queuedKnowledge.push_back(wispIndex);
    OnKnowledgeReqMet.Invoke(wispIndex);
}

void PersistData::SaveKnowledgeQueue() {
    while (!queuedKnowledge.empty()) {
        GameData.SeenKnowledge.Add(queuedKnowledge.front());
        queuedKnowledge.pop_front();
    }
}

} // namespace Verdalune::Core
