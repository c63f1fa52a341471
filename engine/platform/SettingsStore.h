#pragma once
// Typed key-value settings (the player profile). Every read names the default that an
// absent key yields; every set is durable when it returns. Values are kept as text with
// a type tag; a read of another type converts the text when it can. A stored value longer
// than kMaxValueBytes is damage, not data: the read sets it aside (setAside, one log line)
// and yields the default, and a set of such a value is refused with a log line.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SettingsStore {
public:
    enum class Type { Int = 0, Bool = 1, Float = 2, String = 3 };

    struct Entry {
        std::string key;
        Type type = Type::String;
        std::string value; ///< canonical text: decimal int, "true"/"false", %.9g float, raw string
    };

    /// Far above any value the game stores (its longest, a level list, is 120 bytes).
    static constexpr size_t kMaxValueBytes = 64 * 1024;

    virtual ~SettingsStore() = default;

    int getInt(std::string_view key, int defaultValue);
    bool getBool(std::string_view key, bool defaultValue);
    float getFloat(std::string_view key, float defaultValue);
    std::string getString(std::string_view key, std::string_view defaultValue);

    void setInt(std::string_view key, int value);
    void setBool(std::string_view key, bool value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool has(std::string_view key);
    /// Every key with its type and value, ordered by key (automation dump).
    virtual std::vector<Entry> entries() = 0;
    virtual void remove(std::string_view key) = 0;
    virtual void clear() = 0;

    static const char* typeName(Type type);

    /// Called once per store, the first time a change cannot be saved (the store keeps
    /// it in memory for the rest of the run and retries); at once if that already
    /// happened. The game tells the player.
    void setSaveFailureHandler(std::function<void()> handler);
    /// A change could not be saved during this run.
    bool saveFailed() const { return saveFailed_; }

    /// While one lives, the store's sets form one all-or-nothing write: a process killed
    /// before the outermost batch ends keeps none of them. Batches nest; the sets become
    /// durable when the outermost one ends. Use it for a change spread over several keys
    /// (a purchase that takes gems and gives a level). Every backend keeps this contract:
    /// a batch reaches storage whole or not at all, never in part.
    class Batch {
    public:
        explicit Batch(SettingsStore* store = getInstance()) : store_(store) { store_->beginBatch(); }
        ~Batch() { store_->endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore* store_;
    };

    /// The process-wide store. Unless one was set, the first call opens the SQLite store
    /// in FileUtils' writable path, or an in-memory store when that path is empty.
    static SettingsStore* getInstance();
    /// Replaces the process-wide store; nullptr drops it (the next getInstance reopens).
    static void setInstance(std::unique_ptr<SettingsStore> store);

protected:
    void putIfChanged(std::string_view key, Type type, const std::string& value);
    /// find() with the size limit applied.
    std::optional<Entry> lookup(std::string_view key);
    virtual std::optional<Entry> find(std::string_view key) = 0;
    /// Takes an over-large value out of the settings; stores that can keep it elsewhere
    /// for inspection do (the default drops it).
    virtual void setAside(const Entry& entry) { remove(entry.key); }
    virtual void put(std::string_view key, Type type, const std::string& value) = 0;
    /// Stores that write through to a file group the writes between these (see Batch).
    virtual void beginBatch() {}
    virtual void endBatch() {}
    /// Backends call this when a write did not reach storage.
    void reportSaveFailure();

private:
    bool saveFailed_ = false, told_ = false;
    std::function<void()> onSaveFailure_;
};

} // namespace eng
