<TITLE VALUE="New order">
Customer <TEXT NAME="cust" W="150" VALIDATE="1" PLACEHOLDER="required"/>
Quantity <TEXT NAME="qty" W="60" VALIDATE="3"/>
Note <MULTILINE NAME="note" W="200" H="40"/>
<LABEL NAME="status" W="230" VALUE="Fill in, then Check or Save."/>
<BUTTON NAME="check" VALUE="Check" W="60"/> <SUBMIT NAME="save" VALUE="Save" W="60" URL="!saved.frm"/> <LINK NAME="home" VALUE="Home" URL="?0"/>
