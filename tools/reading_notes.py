"""Notes on the points and aspects, written once, from which
compose_reading_texts.py writes the sections of the large point families.

In the notes of a person's point, {p} stands for "your" or "their", {s} for "you" or "they",
{o} for "you" or "them" and {r} for "yourself" or "themselves". Offers and gifts are plural
phrases, themes and "felt" phrases singular, advice a bare verb phrase.
"""

# What each point stands for in a relationship.
SYNASTRY_POINTS = {
    "sun": dict(
        name="Sun", gift2="two lights that make each other brighter", risk2="rival egos", theme="{p} sense of purpose", offer="warmth, attention and a clear direction",
        felt="the confidence {s} radiate", gift="pride in each other and a shared aim",
        risk="a contest over who leads", advice="give credit out loud when it is due"),
    "moon": dict(
        name="Moon", gift2="an instinctive rhythm of care", risk2="moods that feed each other", theme="the safety {s} need at home", offer="care, comfort and changing moods",
        felt="the way {s} look after people", gift="ease in each other's company and a feeling of home",
        risk="sulking instead of asking", advice="say plainly what comforts {o}"),
    "mercury": dict(
        name="Mercury", gift2="a private language of jokes and shorthand", risk2="arguments that go round in circles", theme="how {s} think and talk", offer="questions, ideas and running commentary",
        felt="the quickness of {p} mind", gift="conversations that solve things",
        risk="point-scoring and misheard words", advice="check what was meant before answering"),
    "venus": dict(
        name="Venus", gift2="matching tastes and a shared pleasure in beauty", risk2="mutual indulgence", theme="the way {s} love and enjoy", offer="affection, charm and a taste for pleasure",
        felt="the tenderness {s} show", gift="shared pleasures and easy affection",
        risk="keeping the peace at any price", advice="show affection in the form the other can receive"),
    "mars": dict(
        name="Mars", gift2="a team that moves at the same speed", risk2="two tempers that ignite together", theme="what {s} want and go after", offer="drive, desire and a readiness to push",
        felt="the heat of {p} wanting", gift="passion and the courage to act together",
        risk="quarrels that flare over nothing", advice="turn anger into a plain request"),
    "jupiter": dict(
        name="Jupiter", gift2="shared hopes that keep growing", risk2="shared excess", theme="{p} generous faith in life", offer="encouragement, humor and wide horizons",
        felt="the optimism {s} spread", gift="growth, trust and a feeling of luck together",
        risk="promises larger than either can keep", advice="match big plans with one concrete step"),
    "saturn": dict(
        name="Saturn", gift2="a common sense of what lasts", risk2="double caution that stalls everything", theme="{p} sense of duty", offer="structure, patience and firm limits",
        felt="the seriousness {s} bring", gift="loyalty that lasts and plans that hold",
        risk="coldness, criticism or control", advice="praise as readily as {s} correct"),
    "uranus": dict(
        name="Uranus", gift2="a shared appetite for the new", risk2="restlessness on both sides", theme="{p} need for freedom", offer="surprise, independence and unusual ideas",
        felt="the restlessness in {o}", gift="room to be different and a bond that stays alive",
        risk="sudden withdrawals and unkept arrangements", advice="give notice before changing course"),
    "neptune": dict(
        name="Neptune", gift2="a common dream", risk2="illusions you both prefer", theme="the ideal {s} dream of", offer="imagination, compassion and longing",
        felt="the softness and elusiveness of {p} presence", gift="tenderness, shared art and spiritual closeness",
        risk="illusions, evasions and rescuing", advice="say what is true even when it spoils the mood"),
    "pluto": dict(
        name="Pluto", gift2="depth that both of you understand", risk2="a standoff of wills", theme="{p} hunger for depth", offer="intensity, penetration and a pull toward change",
        felt="the force of {p} attention", gift="trust that survives crises and mutual renewal",
        risk="jealousy and power struggles", advice="name a fear before it turns into control"),
    "lilith": dict(
        name="Lilith", gift2="permission to be wild together", risk2="defiance that feeds on defiance", theme="the untamed part of {o}", offer="raw honesty, defiance and unashamed desire",
        felt="the wildness {s} will not apologize for", gift="freedom from shame and frank desire",
        risk="provocation and old shame stirred up", advice="honor a refusal without punishing it"),
    "ascendingnode": dict(
        name="ascending node", gift2="a common direction of growth", risk2="racing each other toward change", theme="the road {s} are learning to walk", offer="unfamiliar goals and a call to grow",
        felt="the direction {s} are heading", gift="changes neither of you would risk alone",
        risk="pushing each other too fast toward change", advice="support a first step without steering it"),
    "descendingnode": dict(
        name="descending node", gift2="a comfortable, wordless familiarity", risk2="a rut you dig together", theme="the well-worn ground {s} fall back on", offer="practiced skills and well-worn ways",
        felt="the familiarity of {p} old talents", gift="instant recognition and practiced teamwork",
        risk="settling into a comfortable rut", advice="use an old talent in the service of something new"),
    "midheaven": dict(
        name="Midheaven", gift2="aims that point the same way", risk2="competing ambitions", theme="{p} public ambition", offer="aims, reputation and working life",
        felt="the goals {s} pursue in the world", gift="respect for each other's calling",
        risk="a career that crowds out the couple", advice="ask about the other's aims before advising"),
    "ascendant": dict(
        name="Ascendant", gift2="an ease of manner that others notice", risk2="mirroring each other's defenses", theme="the way {s} meet the world", offer="manner, looks and instant reactions",
        felt="the first impression {s} make", gift="physical ease and a natural rapport",
        risk="judging by surface and first reactions", advice="look past manner to motive"),
}

# The five sentences of a synastry aspect text: what the contact does between the two people,
# how you meet your partner's point, how they meet yours, its gift and difficulty, and what helps.
# A is your point, B your partner's.
SYNASTRY_ASPECTS = {
    "conjunct": dict(
        open=["your {A} and their {B} stand together, so {Ao} arrive right where {Bt} lives.",
              "this contact joins {At} to {Bt}, and between the two of you they act as one force.",
              "{Ao} flow straight into {Bt}, because your {A} sits on their {B}.",
              "with your {A} on their {B}, {At} and {Bt} become hard to tell apart."],
        yours=["{Bf} reaches you at once and colors {At}.",
               "you feel {Bf} almost as part of {At}, which makes it hard to see objectively.",
               "around your partner, {At} is stirred by {Bf} before you have decided anything."],
        theirs=["for your partner, your {Ao} land on {Bt} without any filter.",
                "your partner feels {Af} pressing close to {Bt}, for good or ill.",
                "in their eyes, you embody {Ao}, and {Bt} answers instinctively."],
        balance=["at its best the fusion gives {Ag} together with {Bg}. At its worst it breeds {Ar} on your side and {Br} on theirs.",
                 "fused like this, your {A} and their {B} can build {Ag}, yet just as easily slide into {Ar}.",
                 "the closeness promises {Bg}, while the danger is {Br} meeting {Ar}."],
        advice=["{Aa}, and invite your partner to {Ba}, so that the fusion leaves room for two people.",
                "keep some distance inside the closeness of your {A} and their {B}, and {Aa}.",
                "{Aa}, and your partner helps most when they {Ba}."],
    ),
    "sextile": dict(
        open=["between the two of you, {At} and {Bt} open a friendly door that rewards being used.",
              "your {A} offers their {B} an easy opening, and {Ao} meet {Bt} with goodwill.",
              "{Ao} and {Bt} cooperate readily, as long as one of you makes the first move.",
              "a sextile from your {A} to their {B} lets {At} and {Bt} trade favors."],
        yours=["{Bf} invites you to use {At} more freely.",
               "you find that {Bf} makes {At} easier to live out.",
               "around them, {At} finds small, practical encouragement in {Bf}."],
        theirs=["your partner finds that your {Ao} bring out {Bg}.",
                "to your partner, {Af} is a welcome ally of {Bt}.",
                "your partner notices that {Bt} grows steadier when you offer {Ao}."],
        balance=["the gift is {Ag} joined to {Bg}, though an opening left unused between your {A} and their {B} stays a mere pleasantry.",
                 "used, this link yields {Bg}, while neglect leaves only a vague fondness and perhaps a little {Ar}.",
                 "the contact between your {A} and their {B} can grow into {Ag}, provided neither of you lets {Ar} get in the way."],
        advice=["take the opening: {Aa}, and let your partner {Ba}.",
                "plan something concrete that suits your {A} and their {B}, then {Aa}.",
                "{Aa}, and when they {Ba}, thank them for it."],
    ),
    "square": dict(
        open=["your {A} rubs against their {B}, and {At} keeps colliding with {Bt}.",
              "friction runs between {At} and {Bt}, and it asks both of you to act rather than sulk.",
              "{Ao} catch {Bt} at an awkward angle, producing sparks and, with work, progress.",
              "a square from your {A} to their {B} sets {Ao} against {Bt}."],
        yours=["{Bf} can feel like a challenge to {At}, and you may bristle before you see what it asks of you.",
               "you may experience {Bf} as an obstacle placed squarely in the path of {At}.",
               "when {Bf} meets {At}, your first reaction is often defensive."],
        theirs=["they may feel {Af} pressing on {Bt}, and they can answer with {Br}.",
                "for them, your {Ao} arrive at inconvenient moments for {Bt}.",
                "your partner can read {Af} as criticism of {Bt}, even when none is meant."],
        balance=["handled well, the tension between your {A} and their {B} leads past {Ar} to {Ag}.",
                 "the risk is {Ar} answered by {Br}, while the reward, slowly earned, is {Bg}.",
                 "worked through, the square builds {Ag} and {Bg}, and avoided, it repeats as {Ar}."],
        advice=["{Aa}, and give your partner room to {Ba}.",
                "when the friction between your {A} and their {B} rises, {Aa} before anything else.",
                "{Aa}, and in return ask your partner to {Ba}."],
    ),
    "trine": dict(
        open=["your {A} and their {B} fit without effort, and {Ao} suit {Bt} naturally.",
              "{Ao} and {Bt} flow together so smoothly that the harmony can be taken for granted.",
              "ease marks the link between {At} and {Bt}, a resource you share without trying.",
              "with a trine from your {A} to their {B}, {At} and {Bt} understand each other instinctively."],
        yours=["{Bf} comes to you as a comfort that supports {At} without asking anything back.",
               "you relax around {Bf}, and {At} feels understood.",
               "in {Bf} you find a quiet confirmation of {At}."],
        theirs=["your partner experiences your {Ao} as a natural fit for {Bt}.",
                "for your partner, {Af} is simply pleasant, and {Bt} opens in response.",
                "they trust {Af}, and it lets {Bt} rest easy."],
        balance=["the ease brings {Ag} and {Bg}, though it can also let {Ar} go unchallenged.",
                 "this flowing contact gives {Bg} almost for free, which is exactly why {Br} can creep in unnoticed beside {Ao}.",
                 "comfort between your {A} and their {B} yields {Ag}, while complacency lets it fade."],
        advice=["use the ease actively: {Aa}, while your partner learns to {Ba}.",
                "do not coast on the harmony between your {A} and their {B}, but {Aa}.",
                "{Aa}, and enjoy it when they {Ba}."],
    ),
    "opposite": dict(
        open=["your {A} faces their {B} across the chart, so {At} and {Bt} pull from opposite ends.",
              "across this opposition, {Ao} meet {Bt} as in a mirror, each showing the other what is missing.",
              "{Ao} and {Bt} sit at two ends of one rope, and the pull can attract or exhaust.",
              "an opposition from your {A} to their {B} makes {At} and {Bt} a pair of opposites that seek each other."],
        yours=["{Bf} shows you the side of {At} you tend to leave undeveloped, which can fascinate or annoy you.",
               "you are drawn to {Bf}, even though it seems to work against {At}.",
               "facing {Bf}, you see {At} from outside, not always comfortably."],
        theirs=["your partner sees in {Af} something they lack and want, and also something that provokes {Br}.",
                "for them, your {Ao} are both an attraction and a counterweight to {Bt}.",
                "your partner can project onto your {A} what they disown in {Bt}."],
        balance=["balanced, the pull between your {A} and their {B} gives {Ag}, and tipped to one side it becomes {Ar}.",
                 "the danger is a tug-of-war of {Ar} against {Br}, and the promise is {Bg}.",
                 "when both ends are honored, {Ag} replaces {Br}."],
        advice=["{Aa}, let your partner {Ba}, and meet in the middle.",
                "treat the difference between your {A} and their {B} as a partnership of opposites, and {Aa}.",
                "{Aa}, while they do their part when they {Ba}."],
    ),
}
