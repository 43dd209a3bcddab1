#include "persistence/PersistData.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/di/Container.h"
#include "persistence/SaveMapping.h"
#include "persistence/SaveTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace Verdalune::Core {

using Engine::Log;
using Model::SaveModel;

// Keeps the addresses only: the clock, the data directory and the scene loader must outlive this
// object. The paths are still unset here; Awake fills them in.
PersistData::PersistData(const Engine::Clock& clock, const Engine::DataDirectory& dataDirectory,
                         Engine::SceneLoader* scenes)
    : _Clock(&clock), _DataDirectory(&dataDirectory), _Scenes(scenes) {}

Engine::DateTime PersistData::Now() const { return _Clock ? _Clock->Now() : Engine::Clock::RealNow(); }

std::int64_t PersistData::ElapsedTicks() const {
    return _Clock ? _Clock->ElapsedTicks() : Engine::Clock::RealElapsedTicks();
}

SaveFile& PersistData::File() {
    file_.SetPath(SaveFilePath());
    return file_;
}

// ------------------------------------------------------------ engine hooks

void PersistData::Inject(Engine::Injector& in) {
    in(_Clock);
    in(_DataDirectory);
    in(_Scenes);
}

void PersistData::Awake() {
    // SaveFilePath puts another slash between the two strings, giving
    // "<data>/userData//forestdefault.dat"; the doubled separator counts as one. Without a data
    // directory the path would start at the root, which is why Save and ImportSave ask
    // HasDataDirectory before they write.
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
        if (auto error = File().Install(bytes))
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
    SaveTransfer::Bytes current = File().Current();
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
    if (auto error = File().Install(bytes)) return "Importing the save failed: " + *error;
    Load();
    return std::nullopt;
}

void PersistData::SaveOnDisable() {
    Log::Info("Calling Save game");
    Save();
}

void PersistData::OnApplicationPause(bool paused) {
    if (paused) {
        // A repeated pause or resume notice is ignored. This matters most on resume, where a
        // second pass would replay the time away once more.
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
    // Written as a negated comparison so that NaN is turned away too. Once added to sinceSave it
    // would stay there, and every later comparison with the interval would be false.
    if (gamePaused || !(dt > 0.0f)) return;
    sinceSave += dt;
    if (sinceSave >= AutosaveSeconds && sinceSave >= autosaveGap) Autosave();
}

// The request stays set while the gap has not passed and is tried again each frame. With a gap of
// 1 s, a purchase 0.4 s after a save is written about 0.6 s later, not lost.
void PersistData::LateUpdate() {
    if (saveDue && !gamePaused && sinceSave >= autosaveGap) Autosave();
}

void PersistData::SaveSoon() { saveDue = true; }

// The gap is the measured time divided by the disk share, then clamped. A save of 0.05 s gives
// 0.05 / 0.01 = 5 s; one of 0.005 s gives 0.5 s, raised to 1 s; one of 0.4 s gives 40 s, cut to 30
// s. The steady clock keeps changes of the device time out of the measurement, and the time spent
// in OnSaved listeners counts too.
void PersistData::Autosave() {
    const auto started = std::chrono::steady_clock::now();
    Save();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // A slow disk (a full one retrying, a network folder) is asked less often.
    autosaveGap = std::clamp(static_cast<float>(took.count() / AutosaveDiskShare), AutosaveMinimumGapSeconds,
                             AutosaveSeconds);
}

// ------------------------------------------------------------ saving

SaveModel PersistData::CreateSaveModel() const {
    return SaveMapping::ToRecord(GameData, {resetInProgress, ForesHealthProgressed},
                                 file_.NextStamp(Now(), ElapsedTicks()));
}

void PersistData::SetStampOnDisk(Engine::DateTime stamp) {
    file_.Stamped(stamp, ElapsedTicks());
    resetsOnDisk = announced.resets;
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
    if (const std::optional<std::string>& unreadable = file_.Unreadable()) {
        ReportSaveFailure(*unreadable, false);
        return;
    }
    const SaveModel record = CreateSaveModel();
    // Written beside the file and renamed over it, the previous one kept as a
    // backup: a failed or interrupted write never costs the existing save.
    const SaveFile::Written written = File().Write(record);
    if (written.error) {
        ReportSaveFailure(*written.error);
        return;
    }
    SetStampOnDisk(record.timeStamp);
    lastSaveError.reset();
    Log::Info("Saved game, dated " + std::to_string(record.timeStamp.Ticks()));
    OnSaved.Invoke(written.bytes);
}

void PersistData::ReportSaveFailure(const std::string& why, bool describeDisk) {
    // Says what the player still has: the file may have been moved aside at the start.
    const std::string message = "Saving game failed: " + why + (describeDisk ? "; " + File().DescribeOnDisk() : "");
    Log::Error(message);
    lastSaveError = message;
    OnSaveFailed.Invoke(message);
}

// ------------------------------------------------------------ loading

std::optional<SaveModel> PersistData::LoadSaveFile() {
    return File().Read(true, Now(), _DataDirectory && _DataDirectory->Locked());
}

void PersistData::Load() {
    Log::Info("Loading game");
    file_.ForgetUnreadable();
    std::optional<SaveModel> record = LoadSaveFile();
    const Engine::DateTime now = Now();
    file_.ForgetStamp();
    // What is on disk is what was just loaded.
    sinceSave = 0.0f;
    saveDue = false;
    if (!record) {
        Log::Info("No save to load: a new game");
        GameData = SaveMapping::CreateDefaultGameData(now);
        ForesHealthProgressed = false;
    } else {
        Log::Info("Loaded the save dated " + std::to_string(record->timeStamp.Ticks()));
        SetStampOnDisk(record->timeStamp);
        SaveMapping::Loaded loaded = SaveMapping::FromRecord(*record, now);
        GameData = std::move(loaded.data);
        resetInProgress = loaded.beside.resetInProgress;
        ForesHealthProgressed = loaded.beside.forestHealthProgressed;
        IdleIncomeModel = std::move(loaded.idleIncome);
    }
    ++announced.loads;
    if (OnloadDataComplete.HasListeners()) {
        Log::Info("Load data completed");
        OnloadDataComplete.Invoke();
    }
}

void PersistData::RestoreFromBackground() {
    // The backup is no record of the pause: its time away was played already.
    std::optional<SaveModel> record = File().Read(false, Now(), _DataDirectory && _DataDirectory->Locked());
    if (!record) {
        // Normally written at the pause just before; without it there is nothing to replay.
        Log::Warning("No save file to restore from; the game goes on as it was");
        return;
    }
    if (lastSaveError || record->timeStamp != file_.StampOnDisk()) {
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
    // Back from the background: the save is the one written at the pause, and
    // the time since is what passed, whatever was done to the device clock.
    const double away = file_.SecondsSinceStamped(ElapsedTicks());
    GameData.TimeStamp = record->timeStamp;
    SaveMapping::ReplayTimeAway(GameData, *record, static_cast<float>(away));
    IdleIncomeModel = SaveMapping::IdleIncomeOffer(away);
    OnApplicationRestore.Invoke();
}

void PersistData::PropagadeResetCompleted() {
    ++announced.resets;
    OnResetCompleted.Invoke();
}

// ------------------------------------------------------------ knowledge upgrades

void PersistData::ApplyWispUpgrade(const Model::WispKnowledgeModel& model) {
    // A purchase: it reaches the disk at the end of the frame.
    SaveSoon();
    SaveMapping::ApplyWispUpgrade(GameData, model);
}

void PersistData::KnowledgeReqMet(int wispIndex) {
    // The closed list reports every item on each check: queued once, or a long session
    // with the list never opened would grow the queue without end.
    if (std::find(queuedKnowledge.begin(), queuedKnowledge.end(), wispIndex) == queuedKnowledge.end())
        queuedKnowledge.push_back(wispIndex);
    // Raised on every report, including those for an id already queued; listeners have to cope
    // with repeats.
    OnKnowledgeReqMet.Invoke(wispIndex);
}

// Empties the queue into the seen ids, oldest first. Nothing is written to disk here; the next
// save carries them.
void PersistData::SaveKnowledgeQueue() {
    while (!queuedKnowledge.empty()) {
        GameData.SeenKnowledge.Add(queuedKnowledge.front());
        queuedKnowledge.pop_front();
    }
}

} // namespace Verdalune::Core
