<TITLE VALUE="Lists">
Fruit <LIST NAME="fruit" W="140" POPHEIGHT="4" POPSELBG="0x867D" ROLLOVER="1"/>
<FULLLIST NAME="basket" W="230" H="58"/>
<EGRID NAME="grid" W="230" H="84" COLNAMES="No,Fruit,Price!30,120,60"/>
Look-up <LUT NAME="pick" W="140" IDFIELD="id" SHOWFIELD="name" TABLENAME="fruit"/>
<LABEL NAME="status" W="230" VALUE=""/>
<LINK NAME="home" VALUE="Home" URL="?0"/>
<YBASIC NAME="ybasic" SCRIPT="!lists.bas">
