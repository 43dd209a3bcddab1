// The game's saved classes as the runtime knows them, compiled into an assembly
// named Code. Writes save files of several game states, reads save files and
// prints their values, and times the runtime's serialiser on one record.
//
//   mono Code.exe write DIR     DIR/<state>.dat and DIR/<state>.txt (the values)
//   mono Code.exe read FILE     prints the values of FILE
//   mono Code.exe bench N       microseconds per serialise + deserialise of the mid-game record,
//                               then per serialise and per deserialise alone
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Verdalune.Model;
using Verdalune.Utils;

namespace Verdalune.Utils {
    [Serializable]
    public class ResourceDict {
        public Dictionary<ForestResources, double> resourcesDictionary = new Dictionary<ForestResources, double>();
    }
}

namespace Verdalune.Model {
    public enum ForestType { Regular, Burning, Storm, Mangroves, Silent, Fairy, Lakes, Mountain }
    public enum Panels { Forest, Wisps, ForestHealth, Summary, Travel }
    public enum ForestResources { None = 0, Water = 1, Root = 2, Bark = 3, Leaf = 4, Branch = 5, Energy = 6, Fruit = 8, Ants = 10, Wisps = 11, ResistantLeafs = 83 }

    public class UpgradeModel {
        public enum UpgradeType { GENERATOR, PRODUCTION, DETAIL, LIMIT, SPEED }
    }

    [Serializable]
    public struct UpgradeOffer {
        public ForestResources Resource;
        public UpgradeModel.UpgradeType Type;
        public float Count;
        public int Price;
        public string CustomGraphicName;
    }

    [Serializable]
    public class GeneratorSaveModel {
        public bool unlocked;
        public int state;
        public float timerCurrent;
    }

    [Serializable]
    public class SaveModel {
        public ResourceDict resources;
        public Dictionary<ForestType, HashSet<int>> storyProgress;
        public HashSet<int> currentStory = new HashSet<int>();
        public DateTime timeStamp;
        public DateTime currentForestBeginDate;
        public List<int> unlockedKnowledge;
        public HashSet<int> seenKnowledge;
        public bool resetInProgress;
        public bool forestHealthProgressed;
        public int resetPoints;
        public int restetsCount;
        public int upgradedDetailLevel;
        public int taskId;
        public double taskInitialValue;
        public ForestType CurrentForest;
        public List<ForestType> ResetForest;
        public UpgradeOffer SavedGeneratorOffer;
        public UpgradeOffer SavedBoostOffer;
        public UpgradeOffer SavedDetailOffer;
        public List<int> SavedStoryQueue;
        public List<bool> SavedTravelReq = new List<bool>();
        public Dictionary<ForestType, bool> seenForests;
        public Dictionary<Panels, bool> seenPanels;
        public Dictionary<ForestResources, float> upgradedProduction;
        public Dictionary<ForestResources, int> permamentGenerators;
        public Dictionary<ForestResources, GeneratorSaveModel> savedGeneratorsState;
    }
}

public static class SaveInterop {
    // One line per member; numbers as exact bits so both sides print the same text.
    static string F(float f) { return "f:" + BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static string D(double d) { return "d:" + BitConverter.DoubleToInt64Bits(d).ToString("x16"); }
    static string B(bool b) { return b ? "true" : "false"; }
    static string T(DateTime t) { return "t:" + t.Ticks + "/" + (int)t.Kind; }
    static string S(string s) { return s == null ? "null" : "s" + Encoding.UTF8.GetByteCount(s) + ":" + s; }
    static string Set(HashSet<int> s) {
        if (s == null) return "null";
        var parts = new List<string>();
        foreach (int i in s) parts.Add(i.ToString(CultureInfo.InvariantCulture));
        return "{" + string.Join(",", parts) + "}";
    }
    static string List<T>(List<T> l, Func<T, string> f) {
        if (l == null) return "null";
        var parts = new List<string>();
        foreach (T e in l) parts.Add(f(e));
        return "[" + string.Join(",", parts) + "]";
    }
    static string Dict<K, V>(Dictionary<K, V> d, Func<V, string> f) {
        if (d == null) return "null";
        var parts = new List<string>();
        foreach (var p in d) parts.Add(Convert.ToInt32(p.Key) + "=" + f(p.Value));
        return "{" + string.Join(",", parts) + "}";
    }
    static string Offer(UpgradeOffer o) {
        return "(" + (int)o.Resource + "," + (int)o.Type + "," + F(o.Count) + "," + o.Price + "," + S(o.CustomGraphicName) + ")";
    }
    static string Gen(GeneratorSaveModel g) {
        return g == null ? "null" : "(" + B(g.unlocked) + "," + g.state + "," + F(g.timerCurrent) + ")";
    }

    public static string Dump(SaveModel m) {
        var o = new StringBuilder();
        Action<string, string> line = (n, v) => o.Append(n).Append('=').Append(v).Append('\n');
        line("resources", m.resources == null ? "null" : Dict(m.resources.resourcesDictionary, D));
        line("storyProgress", Dict(m.storyProgress, Set));
        line("currentStory", Set(m.currentStory));
        line("timeStamp", T(m.timeStamp));
        line("currentForestBeginDate", T(m.currentForestBeginDate));
        line("unlockedKnowledge", List(m.unlockedKnowledge, i => i.ToString(CultureInfo.InvariantCulture)));
        line("seenKnowledge", Set(m.seenKnowledge));
        line("resetInProgress", B(m.resetInProgress));
        line("forestHealthProgressed", B(m.forestHealthProgressed));
        line("resetPoints", m.resetPoints.ToString(CultureInfo.InvariantCulture));
        line("restetsCount", m.restetsCount.ToString(CultureInfo.InvariantCulture));
        line("upgradedDetailLevel", m.upgradedDetailLevel.ToString(CultureInfo.InvariantCulture));
        line("taskId", m.taskId.ToString(CultureInfo.InvariantCulture));
        line("taskInitialValue", D(m.taskInitialValue));
        line("CurrentForest", ((int)m.CurrentForest).ToString(CultureInfo.InvariantCulture));
        line("ResetForest", List(m.ResetForest, f => ((int)f).ToString(CultureInfo.InvariantCulture)));
        line("SavedGeneratorOffer", Offer(m.SavedGeneratorOffer));
        line("SavedBoostOffer", Offer(m.SavedBoostOffer));
        line("SavedDetailOffer", Offer(m.SavedDetailOffer));
        line("SavedStoryQueue", List(m.SavedStoryQueue, i => i.ToString(CultureInfo.InvariantCulture)));
        line("SavedTravelReq", List(m.SavedTravelReq, B));
        line("seenForests", Dict(m.seenForests, B));
        line("seenPanels", Dict(m.seenPanels, B));
        line("upgradedProduction", Dict(m.upgradedProduction, F));
        line("permamentGenerators", Dict(m.permamentGenerators, i => i.ToString(CultureInfo.InvariantCulture)));
        line("savedGeneratorsState", Dict(m.savedGeneratorsState, Gen));
        return o.ToString();
    }

    static readonly DateTime Noon = new DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind.Local).AddTicks(1234567);

    static Dictionary<ForestType, HashSet<int>> Stories(params int[][] perForest) {
        var d = new Dictionary<ForestType, HashSet<int>>();
        for (int f = 0; f < 8; f++) {
            var s = new HashSet<int>();
            if (f < perForest.Length) foreach (int i in perForest[f]) s.Add(i);
            d.Add((ForestType)f, s);
        }
        return d;
    }

    static Dictionary<ForestResources, GeneratorSaveModel> Generators(int n) {
        var d = new Dictionary<ForestResources, GeneratorSaveModel>();
        for (int i = 1; i <= n; i++)
            d.Add((ForestResources)i, new GeneratorSaveModel { unlocked = i % 3 != 0, state = i % 3, timerCurrent = i * 0.75f });
        return d;
    }

    // The first save of a new game, with the history the game's own collections have.
    static SaveModel Fresh() {
        var m = new SaveModel();
        m.resources = new ResourceDict();
        m.resources.resourcesDictionary.Add(ForestResources.Water, 5);
        m.storyProgress = Stories();
        m.timeStamp = Noon;
        m.currentForestBeginDate = Noon.AddMinutes(-3);
        m.unlockedKnowledge = new List<int>();
        m.seenKnowledge = new HashSet<int>();
        m.taskId = -1;
        m.SavedTravelReq = new List<bool> { false, false, false };
        m.seenForests = new Dictionary<ForestType, bool>();
        for (int f = 0; f < 8; f++) m.seenForests[(ForestType)f] = false;
        m.seenForests[ForestType.Regular] = true;
        m.seenPanels = new Dictionary<Panels, bool>();
        for (int p = 0; p < 5; p++) m.seenPanels[(Panels)p] = false;
        m.seenPanels[Panels.Forest] = true;
        m.upgradedProduction = new Dictionary<ForestResources, float>();
        m.permamentGenerators = new Dictionary<ForestResources, int>();
        m.savedGeneratorsState = Generators(4);
        return m;
    }

    // Everything below is built by adding only, so a faithful writer reproduces the bytes.
    static SaveModel MidGame() {
        var m = new SaveModel();
        m.resources = new ResourceDict();
        for (int i = 1; i <= 40; i++) m.resources.resourcesDictionary.Add((ForestResources)i, i * 1234.5678 + 0.1);
        m.resources.resourcesDictionary.Add((ForestResources)83, 1e300);
        m.storyProgress = Stories(new[] { 1, 9, 3, 4, 5, 2 }, new[] { 30 });
        m.currentStory = new HashSet<int> { 30 };
        m.timeStamp = Noon.AddHours(5);
        m.currentForestBeginDate = Noon;
        m.unlockedKnowledge = new List<int> { 3, 1, 7, 12, 5 };
        m.seenKnowledge = new HashSet<int> { 1, 2, 3, 4, 5, 6, 7, 8 };
        m.forestHealthProgressed = true;
        m.resetPoints = 4;
        m.restetsCount = 1;
        m.upgradedDetailLevel = 2;
        m.taskId = 12;
        m.taskInitialValue = 1234.5;
        m.CurrentForest = ForestType.Burning;
        m.SavedTravelReq = new List<bool> { true, false, true };
        m.seenForests = new Dictionary<ForestType, bool> { { ForestType.Regular, true }, { ForestType.Burning, true }, { ForestType.Storm, false } };
        m.seenPanels = new Dictionary<Panels, bool> { { Panels.Forest, true }, { Panels.Wisps, true }, { Panels.Travel, false } };
        m.upgradedProduction = new Dictionary<ForestResources, float> { { ForestResources.Root, 0.3f }, { ForestResources.Leaf, 0.6f } };
        m.permamentGenerators = new Dictionary<ForestResources, int> { { ForestResources.Root, 5 } };
        m.savedGeneratorsState = Generators(24);
        return m;
    }

    static SaveModel ResetInProgress() {
        var m = MidGame();
        m.resetInProgress = true;
        m.resetPoints = 12;
        m.ResetForest = new List<ForestType> { ForestType.Storm, ForestType.Fairy, ForestType.Lakes };
        m.SavedGeneratorOffer = new UpgradeOffer { Resource = ForestResources.Root, Type = UpgradeModel.UpgradeType.GENERATOR, Count = 10, Price = 16 };
        m.SavedBoostOffer = new UpgradeOffer { Resource = ForestResources.Leaf, Type = UpgradeModel.UpgradeType.PRODUCTION, Count = 0.6f, Price = 20 };
        m.SavedDetailOffer = new UpgradeOffer { Resource = ForestResources.None, Type = UpgradeModel.UpgradeType.DETAIL, Count = 1, Price = 15 };
        return m;
    }

    static SaveModel Extremes() {
        var m = new SaveModel();
        m.resources = new ResourceDict();
        m.resources.resourcesDictionary.Add(ForestResources.Water, double.NaN);
        m.resources.resourcesDictionary.Add(ForestResources.Root, double.PositiveInfinity);
        m.resources.resourcesDictionary.Add(ForestResources.Bark, double.NegativeInfinity);
        m.resources.resourcesDictionary.Add(ForestResources.Leaf, double.Epsilon);
        m.resources.resourcesDictionary.Add(ForestResources.Branch, -0.0);
        m.resources.resourcesDictionary.Add(ForestResources.Energy, double.MaxValue);
        m.timeStamp = DateTime.MaxValue;
        m.currentForestBeginDate = new DateTime(1, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        m.resetPoints = int.MaxValue;
        m.restetsCount = int.MinValue;
        m.taskId = int.MaxValue;
        m.taskInitialValue = -1e-300;
        m.CurrentForest = ForestType.Mountain;
        // One string instance in two offers; an equal literal is the same instance.
        string name = "Zo\u00eb \U0001F332 leaf";
        m.SavedGeneratorOffer = new UpgradeOffer { Resource = ForestResources.ResistantLeafs, Type = UpgradeModel.UpgradeType.SPEED, Count = float.NaN, Price = -1, CustomGraphicName = name };
        m.SavedBoostOffer = new UpgradeOffer { Resource = ForestResources.Wisps, Type = UpgradeModel.UpgradeType.LIMIT, Count = float.NegativeInfinity, Price = int.MinValue, CustomGraphicName = name };
        m.SavedDetailOffer = new UpgradeOffer { CustomGraphicName = "" };
        m.SavedTravelReq = null;
        m.currentStory = null;
        m.upgradedProduction = new Dictionary<ForestResources, float> { { ForestResources.Fruit, float.PositiveInfinity }, { ForestResources.Ants, float.Epsilon } };
        m.savedGeneratorsState = new Dictionary<ForestResources, GeneratorSaveModel> { { ForestResources.Water, new GeneratorSaveModel { timerCurrent = -3.5f } } };
        return m;
    }

    // Collections that held elements and were emptied, a list with stale slots and a
    // dictionary that reused a freed slot: only the reader is checked on this one.
    static SaveModel Emptied() {
        var m = Fresh();
        m.currentStory.Add(4);
        m.currentStory.Clear();
        m.unlockedKnowledge = new List<int> { 9, 8, 7, 6, 5 };
        m.unlockedKnowledge.RemoveRange(2, 3);
        m.seenKnowledge = new HashSet<int> { 3 };
        m.seenKnowledge.Clear();
        m.permamentGenerators.Add(ForestResources.Root, 2);
        m.permamentGenerators.Clear();
        var r = m.resources.resourcesDictionary;
        r.Add(ForestResources.Root, 1);
        r.Add(ForestResources.Leaf, 2);
        r.Add(ForestResources.Bark, 3);
        r.Remove(ForestResources.Root);
        r.Add(ForestResources.Energy, 4);
        r.Add(ForestResources.Root, 5);
        m.ResetForest = new List<ForestType>();
        m.SavedStoryQueue = new List<int>();
        return m;
    }

    static void Write(string path, SaveModel m) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, m);
    }

    static SaveModel Read(string path) {
        using (var f = File.OpenRead(path)) return (SaveModel)new BinaryFormatter().Deserialize(f);
    }

    public static int Main(string[] args) {
        var utf8 = new UTF8Encoding(false);
        if (args.Length == 2 && args[0] == "write") {
            var states = new Dictionary<string, SaveModel> {
                { "fresh", Fresh() }, { "midgame", MidGame() }, { "reset_in_progress", ResetInProgress() },
                { "extremes", Extremes() }, { "emptied", Emptied() } };
            foreach (var s in states) {
                Write(Path.Combine(args[1], s.Key + ".dat"), s.Value);
                File.WriteAllText(Path.Combine(args[1], s.Key + ".txt"), Dump(s.Value), utf8);
            }
            return 0;
        }
        if (args.Length == 2 && args[0] == "read") {
            var stdout = new StreamWriter(Console.OpenStandardOutput(), utf8);
            stdout.Write(Dump(Read(args[1])));
            stdout.Flush();
            return 0;
        }
        if (args.Length == 2 && args[0] == "bench") {
            int n = int.Parse(args[1], CultureInfo.InvariantCulture);
            var m = MidGame();
            var formatter = new BinaryFormatter();
            var buffer = new MemoryStream();
            long bytes = 0;
            for (int pass = 0; pass < 2; pass++) { // the first pass warms up the runtime
                var encode = new Stopwatch();
                var decode = new Stopwatch();
                for (int i = 0; i < n; i++) {
                    buffer.SetLength(0);
                    encode.Start();
                    formatter.Serialize(buffer, m);
                    encode.Stop();
                    bytes = buffer.Length;
                    buffer.Position = 0;
                    decode.Start();
                    formatter.Deserialize(buffer);
                    decode.Stop();
                }
                if (pass == 1) {
                    double e = encode.Elapsed.TotalMilliseconds * 1000 / n, d = decode.Elapsed.TotalMilliseconds * 1000 / n;
                    Console.WriteLine("{0:F1} us per serialise+deserialise of {1} bytes", e + d, bytes);
                    Console.WriteLine("{0:F1} us per serialise", e);
                    Console.WriteLine("{0:F1} us per deserialise", d);
                }
            }
            return 0;
        }
        Console.Error.WriteLine("usage: Code.exe write DIR | read FILE | bench N");
        return 2;
    }
}
