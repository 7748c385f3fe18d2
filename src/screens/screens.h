#pragma once

// The process-wide screens, each created on first use.
class Born;
class Dead;
class Fuck;
class Fuzz;
class Kids;
class Play;
class Pray;
class Shop;
class Text;
class Time;
class Work;

Born* getBorn();
Dead* getDead();
Fuck* getFuck();
Fuzz* getFuzz();
Kids* getKids();
Play* getPlay();
Pray* getPray();
Shop* getShop();
Text* getText();
Time* getTime();
Work* getWork();
