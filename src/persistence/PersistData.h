#pragma once
// The owner of the game state. Every other object reaches the state through
// its GameData and keeps no copy; GameData is replaced whole on load and reset.
// It keeps the state in one save file: read when enabled and on resume, written
// when disabled and on pause, every 30 s of play, and at the end of a frame in
// which a knowledge item was bought or a migration started or completed, so that
// a crash, a kill or a power cut costs at most half a minute of play. What a
// record holds is SaveMapping's, how the file is read and written SaveFile's;
// this class keeps when that happens and announces it.

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/io/DataDirectory.h"
#include "model/ForestModel.h"
#include "model/GameData.h"
#include "model/IdleIncomeModel.h"
#include "model/UpgradeModel.h"
#include "model/WispKnowledgeModel.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveModel.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

namespace Verdalune::Engine {
class SceneLoader;
}

namespace Verdalune::Core {

class PersistData : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.PersistData";

    // Raised at the end of every load, after "Load data completed".
    static inline Engine::Event<> OnloadDataComplete;
    static inline Engine::Event<> OnResetStarted;
    static inline Engine::Event<> OnResetCompleted;
    static inline Engine::Event<> OnApplicationRestore;
    static inline Engine::Event<int> OnKnowledgeReqMet;
    // A save could not be written; the text says why and what is on disk.
    static inline Engine::Event<const std::string&> OnSaveFailed;
    // A save was written: the file's bytes.
    static inline Engine::Event<const std::vector<std::uint8_t>&> OnSaved;

    // Seconds of play between two autosaves.
    static constexpr float AutosaveSeconds = 30.0f;
    // Autosaves keep the disk busy for at most this share of the time (but wait no
    // longer than the interval), and come at least this many seconds apart,
    // however often progress asks for one.
    static constexpr double AutosaveDiskShare = 0.01;
    static constexpr float AutosaveMinimumGapSeconds = 1.0f;

    // Under the data directory.
    std::string GameFilePath;
    std::string GameFileName = "/forestdefault.dat";

    Model::GameData GameData;
    bool ForesHealthProgressed = false;
    // The offline-income offer, when there is one.
    std::optional<::IdleIncomeModel> IdleIncomeModel;

    // Built by the container, which hands it the device clock and the data directory.
    PersistData() = default;
    // Outside a container (tools, tests): the same services, given at once.
    PersistData(const Engine::Clock& clock, const Engine::DataDirectory& dataDirectory,
                Engine::SceneLoader* scenes = nullptr);

    bool IsResetInProgress() const { return resetInProgress; }

    // How often the state has been replaced so far: by a load (OnloadDataComplete)
    // and by a rebuild for a new forest (OnResetCompleted). A screen that listens
    // only while enabled notes these when it stops listening and, enabled again,
    // catches up on what it missed; otherwise it would go on showing (and holding
    // pointers into) the state that was replaced.
    struct Announcements {
        std::uint64_t loads = 0, resets = 0;
        bool operator==(const Announcements&) const = default;
    };
    Announcements Announced() const { return announced; }
    // What such a screen missed: it notes the moment it stops listening, and asks
    // when it listens again (nothing the first time).
    class Missed {
    public:
        void StopListening(const PersistData& data) {
            if (!until_) until_ = data.announced;
        }
        struct What {
            bool load = false, reset = false;
        };
        What Listening(const PersistData& data) {
            What missed;
            if (until_) missed = {data.announced.loads != until_->loads, data.announced.resets != until_->resets};
            until_.reset();
            return missed;
        }

    private:
        std::optional<Announcements> until_;
    };
    // The reason the last save failed, until a save succeeds.
    const std::optional<std::string>& LastSaveError() const { return lastSaveError; }

    // Engine hooks.
    void Inject(Engine::Injector& in) override;
    void Awake() override;
    void WhenInjected();
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void Update(float dt) override;
    void LateUpdate() override;

    void Save();
    void Load();
    // The save as a file's bytes, to export: the game is saved first, so they
    // hold the game as it is now. The error when there are none.
    std::vector<std::uint8_t> ExportSave(std::string& error);
    // Takes the save in `bytes` (decoded whole first: the error, and nothing
    // changes, when it does not decode) in place of the game, as a cold start
    // would load it, the time away replayed: the game is saved (that save is
    // kept as the backup), the scene reloads and loads the imported save.
    std::optional<std::string> ImportSave(std::vector<std::uint8_t> bytes);

    // Progress worth keeping at once (a purchase that cost much play): saved at
    // the end of this frame, or as soon as the autosave's pace allows.
    void SaveSoon();
    bool SaveDue() const { return saveDue; }
    void RestoreFromBackground();
    // The decoded save file (or its backup when the file is missing, empty or
    // damaged), or none when there is no usable file.
    std::optional<Model::SaveModel> LoadSaveFile();
    // The record a save writes now (the save's time stamp is the current time, but
    // never earlier than that of the save loaded or last written).
    Model::SaveModel CreateSaveModel() const;

    // The spirit migration (its rules are reset/Reset.h, above the economy they call).
    void SetResetInProgress(bool inProgress) { resetInProgress = inProgress; }
    // Announces the state rebuilt for a new forest (OnResetCompleted).
    void PropagadeResetCompleted();
    // Reports a bought reset upgrade to analytics (set by whoever composes the game).
    void SetResetUpgradeBought(std::function<void(const Model::UpgradeOffer&)> report) {
        _ResetUpgradeBought = std::move(report);
    }
    void ReportResetUpgradeBought(const Model::UpgradeOffer& bought) const {
        if (_ResetUpgradeBought) _ResetUpgradeBought(bought);
    }
    // The device clock's time (the real clock when none was handed over).
    Engine::DateTime Now() const;

    // The wisp knowledge upgrades: one bought (its effect, kept at the end of the frame).
    void ApplyWispUpgrade(const Model::WispKnowledgeModel& model);
    void KnowledgeReqMet(int wispIndex);
    void SaveKnowledgeQueue();
    // Ids reported and not yet seen (each once).
    std::size_t QueuedKnowledgeCount() const { return queuedKnowledge.size(); }

    std::filesystem::path SaveFilePath() const { return GameFilePath + "/" + GameFileName; }
    // Where the save of a data directory lies.
    static std::filesystem::path SaveFileIn(const std::filesystem::path& dataDirectory) {
        return dataDirectory / "userData" / "forestdefault.dat";
    }

private:
    bool HasDataDirectory() const { return _DataDirectory && !_DataDirectory->Empty(); }
    // The save file, at SaveFilePath().
    SaveFile& File();
    void SaveOnDisable();
    void Autosave();
    void ReportSaveFailure(const std::string& why, bool describeDisk = true);
    void SetStampOnDisk(Engine::DateTime stamp);
    // The time gone by (Engine::Clock::ElapsedTicks).
    std::int64_t ElapsedTicks() const;

    const Engine::Clock* _Clock = nullptr;
    const Engine::DataDirectory* _DataDirectory = nullptr;
    Engine::SceneLoader* _Scenes = nullptr;
    // A save to put in place once this game has saved on its way out.
    std::optional<std::vector<std::uint8_t>> pendingImport;
    bool gamePaused = false;
    bool resetInProgress = false;
    std::deque<int> queuedKnowledge;
    std::optional<std::string> lastSaveError;
    SaveFile file_;
    Announcements announced;
    // The rebuilds announced when the file on disk was written or read: the file
    // holds this state only while no other came since.
    std::uint64_t resetsOnDisk = 0;
    std::function<void(const Model::UpgradeOffer&)> _ResetUpgradeBought;
    // Autosave: frame time since the last save, the gap the next autosave waits
    // at least, and whether progress asked for one.
    float sinceSave = 0.0f;
    float autosaveGap = AutosaveMinimumGapSeconds;
    bool saveDue = false;
};

} // namespace Verdalune::Core
